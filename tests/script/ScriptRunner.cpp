/*
 * Writes the given scripts to a temporary folder, runs them in order on one interpreter in a
 * separate thread, and hands back the captured error text, the step count and the variables. Job
 * carries the work and the finished flag between the two threads, and the caller waits on it until
 * the deadline. The capture starts before the thread and stops after the join, so it covers the
 * whole run.
 */
#include "tests/script/ScriptRunner.h"

#include "script/ScriptInterpreter.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sstream>

namespace scripttest {

namespace {

// Generous, for the sanitizer build; a script that has not ended by then
// never will.
constexpr int deadlineSeconds = 60;

struct Job {
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

void* RunJob(void* arg)
{
    Job* job = static_cast<Job*>(arg);
    job->work();
    // The flag changes under the mutex, so the waiter cannot test it, miss the notification and
    // then sleep until the deadline.
    std::lock_guard<std::mutex> lock(job->mutex);
    job->done = true;
    job->ended.notify_all();
    return nullptr;
}

} // namespace

RunResult RunScriptsWith(const std::vector<ScriptFile>& files, const RunOptions& options)
{
    testsupport::TempDir dir;
    std::vector<std::string> paths;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].mode == ScriptFile::Missing)
            paths.push_back(dir.File("missing.txt"));
        else
            paths.push_back(dir.Write("script" + std::to_string(i) + ".txt", files[i].text));
    }

    RunResult result;
    Job job;
    job.work = [&]() {
        // The interpreter is destroyed when this lambda returns, before done is set, so its
        // teardown also falls within the deadline and the capture.
        ScriptInterpreter interpreter;
        interpreter.SetStepLimit(options.stepLimit);
        if (options.planning >= 0)
            interpreter.SetPlanning(static_cast<uint32_t>(options.planning));
        for (size_t i = 0; i < files.size(); ++i) {
            if (files[i].mode == ScriptFile::Load)
                interpreter.LoadFile(paths[i]);
            else
                interpreter.RunFile(paths[i]);
        }
        result.steps = interpreter.StepsTaken();
        std::ostringstream variables;
        for (const auto& entry : interpreter.variables)
            variables << entry.first << "=" << entry.second.kind << ":" << entry.second << "\n";
        result.variables = variables.str();
    };

    testsupport::StderrCapture capture;
    capture.Start();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, options.stackBytes);
    pthread_t thread;
    if (pthread_create(&thread, &attr, RunJob, &job) != 0) {
        capture.Stop();
        std::fprintf(stderr, "could not start the script thread\n");
        std::abort();
    }
    pthread_attr_destroy(&attr);
    bool finished;
    {
        std::unique_lock<std::mutex> lock(job.mutex);
        finished = job.ended.wait_for(lock, std::chrono::seconds(deadlineSeconds), [&] { return job.done; });
    }
    if (!finished) {
        // Stopping the capture first sends the report to the real stream. The process then ends
        // without a return, because the thread still uses job, result and paths from this stack
        // frame.
        std::string written = capture.Stop();
        std::fprintf(stderr, "FAILED: the script did not end within %d s; it wrote %zu bytes, starting: %.500s\n",
                     deadlineSeconds, written.size(), written.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    pthread_join(thread, nullptr);
    result.written = capture.Stop();
    return result;
}

} // namespace scripttest
