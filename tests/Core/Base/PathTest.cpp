/*
 * Runs the path helpers through one table, where each row holds a function, an input and the exact
 * text it must return. The single parameterized test applies the row's function and compares, so a
 * new case needs only a new row. The rows mix both slash kinds and include empty, root-only and
 * separator-free inputs, because those are where the helpers differ.
 */
#include "Core/Base/Path.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct PathCase {
    // Used both in the failure message and in the generated test name, so it has to be a plain
    // identifier.
    const char* function;
    std::function<base::WString(const base::WString&)> apply;
    base::WString input;
    base::WString expected;
};

class PathTable : public testing::TestWithParam<PathCase> {};

TEST_P(PathTable, GivesExpectedPart) {
    const PathCase& c = GetParam();
    EXPECT_EQ(c.apply(c.input), c.expected) << c.function;
}

// Neighbouring rows mark the borders of a rule: "/home/u//" shrinks to one closing slash, yet "/"
// alone becomes empty; "C:/games/x.txt" loses only its drive, yet "C:x/y.txt" gives nothing; a dot
// that starts the file name, as in ".hidden", does not begin an extension.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTable,
    testing::Values(PathCase{"NormalizeDirectory", base::NormalizeDirectory, u"td\\levels\\", u"td/levels/"},
                    PathCase{"NormalizeDirectory", base::NormalizeDirectory, u"", u""},
                    PathCase{"NormalizeDirectory", base::NormalizeDirectory, u"/", u""},
                    PathCase{"NormalizeDirectory", base::NormalizeDirectory, u"/home/u//", u"/home/u/"},
                    PathCase{"NormalizeDirectory", base::NormalizeDirectory, u"data", u"data/"},
                    PathCase{"GetFileExtension", base::GetFileExtension, u"a.b/c", u""},
                    PathCase{"GetFileExtension", base::GetFileExtension, u"a/b.c.d", u".d"},
                    PathCase{"GetFileExtension", base::GetFileExtension, u"a\\b.png", u".png"},
                    PathCase{"GetFileExtension", base::GetFileExtension, u"noext", u""},
                    PathCase{"GetFileNameWithoutExtension", base::GetFileNameWithoutExtension, u"dir/name.ext",
                             u"name"},
                    PathCase{"GetFileNameWithoutExtension", base::GetFileNameWithoutExtension, u"dir/.hidden",
                             u".hidden"},
                    PathCase{"GetFileNameWithoutExtension", base::GetFileNameWithoutExtension, u"a.b.c", u"a.b"},
                    PathCase{"GetFileName", base::GetFileName, u"a/b\\c.txt", u"c.txt"},
                    PathCase{"GetFileName", base::GetFileName, u"plain", u"plain"},
                    PathCase{"GetDirectory", base::GetDirectory, u"a/b\\c.txt", u"a/b\\"},
                    PathCase{"GetDirectory", base::GetDirectory, u"plain", u""},
                    PathCase{"GetDirectoryWithoutDrive", base::GetDirectoryWithoutDrive, u"C:/games/x.txt",
                             u"/games/"},
                    PathCase{"GetDirectoryWithoutDrive", base::GetDirectoryWithoutDrive, u"C:x/y.txt", u""},
                    PathCase{"GetDirectoryWithoutDrive", base::GetDirectoryWithoutDrive, u"/usr/x.txt", u"/usr/"},
                    PathCase{"StripTrailingSeparators", base::StripTrailingSeparators, u"a/b/\\/", u"a/b"},
                    PathCase{"StripTrailingSeparators", base::StripTrailingSeparators, u"//", u""},
                    PathCase{"ToForwardSlashes", base::ToForwardSlashes, u"a\\b\\c", u"a/b/c"}),
    [](const testing::TestParamInfo<PathCase>& info) {
        // Many rows share a function, and test names must be unique, so the row index is added:
        // the third row is NormalizeDirectory_2.
        return std::string(info.param.function) + "_" + std::to_string(info.index);
    });

}  // namespace
