// Writes the MilkShape 3D seed files for the reader's fuzz target.
#include "tests/models/MS3DFixtures.h"
#include "tests/support/SeedFiles.h"

// Hands five in-memory fixture models to the shared seed writer, whose result becomes the exit
// status; the materials-and-bones model goes in twice, with Join's default separator and with
// "\r\n".
int main(int argc, char** argv)
{
    return testsupport::WriteSeedFiles(argc, argv, ".ms3d",
                                       {fixtures::Join(fixtures::OneTriangle()), fixtures::Join(fixtures::TwoMeshes()),
                                        fixtures::Join(fixtures::MaterialsAndBones()),
                                        fixtures::Join(fixtures::MaterialsAndBones(), "\r\n"),
                                        fixtures::Join(fixtures::Exported(), "\r\n")});
}
