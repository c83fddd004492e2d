#include "Core/Base/Encoding.h"
#include "Core/File/ReplaceFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct ReplaceCase {
    const char* what;
    std::string written;  // before the writer's answer
    QVResultEnum answer;
    std::string expected;  // in the target afterwards
};

// Whatever happens once the temporary file exists, the target ends with either all the new bytes or its
// old ones, and the temporary file is gone.
TEST(ReplaceFile, TheTargetHoldsTheNewBytesOrItsOldOnesAndNoTemporaryFileStays) {
    const std::vector<ReplaceCase> cases = {
        {"a complete write", "new bytes", QV_OK, "new bytes"},
        {"a write that fails midway", "new by", QV_FAIL, "old bytes"},
        {"a write that fails before its first byte", "", QV_FAIL, "old bytes"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::filesystem::path target = dir.Write("profiles.xml", "old bytes");
        bool temporaryExisted = false;
        const QVResultEnum result =
            file::ReplaceFile(base::ToWideString(target.string()), [&](base::FileStream& stream) {
                temporaryExisted = std::filesystem::exists(dir.Path() / "profiles.xml.tmp");
                if (!c.written.empty() && stream.Write(c.written.data(), static_cast<base::u32>(c.written.size())) !=
                                              c.written.size()) {
                    return QV_FAIL;
                }
                return c.answer;
            });
        EXPECT_TRUE(temporaryExisted);
        EXPECT_EQ(result, c.answer);
        EXPECT_EQ(dir.Read("profiles.xml"), c.expected);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "profiles.xml.tmp"));
    }
}

}  // namespace
