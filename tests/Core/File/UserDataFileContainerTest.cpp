/*
 * Checks that a container rooted at a user data folder creates that folder and resolves relative
 * names below it.
 */
#include "Core/Base/Encoding.h"
#include "Core/Base/Stream.h"
#include "Core/File/UserDataFileContainer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(UserDataFileContainer, RootIsCreatedAndEveryPathLiesBelowIt) {
    test::TempDir dir;
    const std::string root = dir.Path().string() + "/Brisko/Glimmerholt-KV/";
    file::UserDataFileContainer folder;
    // Neither level of the root exists yet in the new temporary directory, so both have to be
    // created.
    EXPECT_EQ(folder.SetRootPath(base::ToWideString(root)), QV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(root));
    EXPECT_EQ(folder.GetPath(), base::ToWideString(root));

    dir.Write("Brisko/Glimmerholt-KV/profiles.xml", "<Profiles/>");
    dir.Write("Brisko/Glimmerholt-KV/old/log.html", "");
    EXPECT_TRUE(folder.Exists(u"profiles.xml"));
    // The file lies in old, and subfolders are not searched.
    EXPECT_FALSE(folder.Exists(u"log.html"));
    EXPECT_TRUE(folder.IsDirectory(u"old"));

    const auto stream = folder.OpenStream(u"profiles.xml");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSize(), 11u);
    EXPECT_FALSE(folder.OpenStream(u"missing.xml"));

    std::vector<base::WString> names;
    folder.ListFiles(u"old", false, names, false);
    // With the last flag false the names are full ones, starting with the root.
    EXPECT_EQ(names, std::vector<base::WString>{base::ToWideString(root) + u"old/log.html"});
}

}  // namespace
