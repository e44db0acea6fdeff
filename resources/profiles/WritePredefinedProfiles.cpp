// write_predefined_profiles FOLDER: writes the predefined profiles below FOLDER, as they
// are shipped (resources/profiles of the source tree).
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/util/FilePath.h"
#include "core/util/StringConversion.h"
#include "resources/profiles/PredefinedProfileTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_predefined_profiles FOLDER\n");
        return 2;
    }
    // A relative folder is taken from the current directory, as a shell user means it.
    const std::string absolute = std::filesystem::absolute(argv[1]).string();
    const std::wstring folder = core::util::FilePath(core::util::utf8ToWString(absolute)).toWString();
    if (!Resources::writePredefinedProfiles(folder)) {
        std::fprintf(stderr, "write_predefined_profiles: cannot write the profiles below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
