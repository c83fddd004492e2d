/*
 * Follows a list of player profiles through loading, selecting, renaming, removing and saving.
 * Each test owns a temporary user folder; the profiles object loads from it, changes its list in
 * memory and writes profiles.xml on Save and again on destruction. Several tests therefore close a
 * scope to force the save and then load a second object from the same folder. The later tests
 * damage the file or block a path, to show that earlier data is kept.
 */
#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Names = std::vector<base::WString>;
const base::WString kDefault = file::Profiles::kDefaultProfileName;

// A user-data folder in a temporary folder with a profiles file over it.
struct UserFolder {
    test::TempDir dir;
    // Declared after dir, because the constructor points this container at the temporary folder.
    file::UserDataFileContainer folder;

    UserFolder() { folder.SetRootPath(base::ToWideString(dir.Path().string() + "/")); }
    bool Has(const std::string& name) const { return std::filesystem::exists(dir.Path() / name); }
    // The saved file, parsed.
    std::unique_ptr<tinyxml2::XMLDocument> Saved() const {
        auto document = std::make_unique<tinyxml2::XMLDocument>();
        const std::string text = dir.Read("profiles.xml");
        // Reports a parse failure but still returns the document, so callers check the root
        // element before they use it where it matters.
        EXPECT_EQ(document->Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << text;
        return document;
    }
};

// The folder is a base class so that it outlives profiles, whose destructor still saves through
// it.
struct LoadedProfiles : UserFolder {
    file::Profiles profiles{&folder};
    LoadedProfiles() { profiles.Load(); }
};

TEST(Profiles, FirstRunHasTheDefaultProfileAndWritesOnlyOnSave) {
    LoadedProfiles f;
    EXPECT_EQ(f.profiles.GetProfileNames(), Names{kDefault});
    EXPECT_EQ(f.profiles.GetCurrentProfileName(), kDefault);
    ASSERT_NE(f.profiles.GetCurrentProfile(), nullptr);
    // Loading alone must not create the file, although a default profile already exists in memory.
    EXPECT_FALSE(f.Has("profiles.xml"));

    ASSERT_EQ(f.profiles.Save(), QV_OK);
    const std::string text = f.dir.Read("profiles.xml");
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(text.rfind("<Profiles currentProfile=\"Player01234567890123456789\">\n", 0), 0u)
        << "no declaration, the printer's indented form:\n"
        << text;
    // The elements below belong to this document, so it has to stay alive while they are used.
    const auto saved = f.Saved();
    const tinyxml2::XMLElement* root = saved->FirstChildElement("Profiles");
    ASSERT_NE(root, nullptr);
    const tinyxml2::XMLElement* profile = root->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_STREQ(profile->Attribute("name"), "Player01234567890123456789");
    EXPECT_EQ(profile->NextSiblingElement("Profile"), nullptr);
    EXPECT_FALSE(f.Has("profiles.xml.tmp"));
}

TEST(Profiles, SelectingFindsExactNamesOrAppends) {
    LoadedProfiles f;
    f.profiles.SetCurrentProfile(u"Anna");
    f.profiles.SetCurrentProfile(u"anna");
    f.profiles.SetCurrentProfile(u"Anna");
    // Names are compared with their letter case, so "anna" is a third profile, while selecting
    // "Anna" again finds the existing one. New names go to the end.
    EXPECT_EQ(f.profiles.GetProfileNames(), (Names{kDefault, u"Anna", u"anna"}));
    EXPECT_EQ(f.profiles.GetCurrentProfileName(), u"Anna");
}

TEST(Profiles, NonAsciiNamesSurviveTheFile) {
    const base::WString name = u"Zo\u00eb \u03a9\u03bc\u03ad\u03b3\u03b1 \u6f22";
    UserFolder f;
    {
        file::Profiles profiles(&f.folder);
        profiles.Load();
        profiles.SetCurrentProfile(name);
    }  // saved on destruction
    // The name has to stand in the file as plain UTF-8, not as numeric character references.
    EXPECT_NE(f.dir.Read("profiles.xml").find(base::ToNarrowString(name)), std::string::npos);
    file::Profiles reread(&f.folder);
    reread.Load();
    EXPECT_EQ(reread.GetProfileNames(), (Names{kDefault, name}));
    EXPECT_EQ(reread.GetCurrentProfileName(), name);
}

TEST(Profiles, RemovingTheCurrentProfileSelectsTheFirstLeft) {
    LoadedProfiles f;
    f.profiles.SetCurrentProfile(u"A");
    f.profiles.SetCurrentProfile(u"B");
    // Removing an unknown name changes nothing: the default, A and B remain.
    f.profiles.RemoveProfile(u"missing");
    EXPECT_EQ(f.profiles.GetProfileNames().size(), 3u);

    f.profiles.RemoveProfile(u"A");  // not current: the current one stays
    EXPECT_EQ(f.profiles.GetCurrentProfileName(), u"B");
    f.profiles.RemoveProfile(u"B");
    EXPECT_EQ(f.profiles.GetCurrentProfileName(), kDefault);

    f.profiles.SetCurrentProfile(u"C");
    // The default profile has no special protection and can be removed while another is current.
    f.profiles.RemoveProfile(kDefault);
    f.profiles.RemoveProfile(u"C");  // the last one: a fresh default profile
    EXPECT_EQ(f.profiles.GetProfileNames(), Names{kDefault});
    EXPECT_EQ(f.profiles.GetCurrentProfileName(), kDefault);
}

TEST(Profiles, RenameChangesTheNameAndTheCurrentMark) {
    LoadedProfiles f;
    f.profiles.SetCurrentProfile(u"Old");
    f.profiles.RenameCurrentProfile(u"New");
    f.profiles.Save();
    const auto saved = f.Saved();
    const tinyxml2::XMLElement* root = saved->FirstChildElement("Profiles");
    EXPECT_STREQ(root->Attribute("currentProfile"), "New");
    // The renamed profile keeps its place as the second one, after the default, and the mark on
    // the root has to change with it or the next load would look for "Old".
    EXPECT_STREQ(root->FirstChildElement("Profile")->NextSiblingElement("Profile")->Attribute("name"), "New");
    EXPECT_EQ(f.profiles.GetProfileNames(), (Names{kDefault, u"New"}));
}

TEST(Profiles, AFileWithoutACurrentMarkStartsAtItsFirstProfile) {
    UserFolder f;
    // The unknown element is skipped and does not become a profile, so X is the first one found.
    f.dir.Write("profiles.xml", "<Profiles><Other/><Profile name=\"X\" /><Profile name=\"Y\"/></Profiles>");
    file::Profiles profiles(&f.folder);
    profiles.Load();
    EXPECT_EQ(profiles.GetProfileNames(), (Names{u"X", u"Y"}));
    EXPECT_EQ(profiles.GetCurrentProfileName(), u"X");
}

TEST(Profiles, UnreadableFileIsKeptAsideAndAFreshListStarts) {
    const std::vector<std::string> unreadable = {
        "", "not xml at all",
        "<Profiles currentProfile=\"A\"><Profile name=\"A\">",  // cut off by a crash
        "<Players><Profile name=\"A\"/></Players>",             // no Profiles root
    };
    for (const std::string& bytes : unreadable) {
        SCOPED_TRACE(bytes);
        UserFolder f;
        f.dir.Write("profiles.xml", bytes);
        // Cleared before Load, so the count below covers this load only.
        test::CaptureMainLog().Clear();
        file::Profiles profiles(&f.folder);
        profiles.Load();
        EXPECT_EQ(profiles.GetProfileNames(), Names{kDefault});
        // Load moves the unreadable file out of the way, so its original name is free until
        // something is saved.
        EXPECT_FALSE(f.Has("profiles.xml")) << "nothing is written before a save";
        EXPECT_EQ(f.dir.Read("profiles.xml.bad"), bytes);
        // Each unreadable file gives two log lines, and the second names the copy so that a user
        // can find it.
        ASSERT_EQ(test::CaptureMainLog().text.size(), 2u);
        EXPECT_NE(test::CaptureMainLog().text[1].find("profiles.xml.bad"), std::string::npos);
    }
}

TEST(Profiles, StrayTextBesideTheRootIsNotWrittenBack) {
    UserFolder f;
    // Parses once, but printed back with its text escaped it would not parse again.
    f.dir.Write("profiles.xml", "<Profiles><Profile name=\"a\"/></Profiles>\"b\"/></Profiles>");
    {
        file::Profiles profiles(&f.folder);
        profiles.Load();
        ASSERT_EQ(profiles.GetProfileNames(), (Names{u"a"}));
        // Only the Profiles element may be written. The text after its closing tag has to be
        // dropped here, or the reread below would find a damaged file and set it aside.
        ASSERT_EQ(profiles.Save(), QV_OK);
    }
    file::Profiles reread(&f.folder);
    reread.Load();
    EXPECT_EQ(reread.GetProfileNames(), (Names{u"a"}));
    EXPECT_FALSE(std::filesystem::exists(f.dir.Path() / "profiles.xml.bad"));
}

TEST(Profiles, EveryUnreadableFileIsKeptUnderANumberOfItsOwn) {
    UserFolder f;
    const std::vector<std::pair<std::string, std::string>> starts = {
        {"first garbage", "profiles.xml.bad"},
        {"second garbage", "profiles.xml.bad.1"},
        {"<Players/>", "profiles.xml.bad.2"},
    };
    for (const auto& [bytes, keptAs] : starts) {
        SCOPED_TRACE(bytes);
        // Replaces the file that the previous round's destructor saved, so each round begins with
        // an unreadable one.
        f.dir.Write("profiles.xml", bytes);
        test::CaptureMainLog().Clear();
        file::Profiles profiles(&f.folder);
        profiles.Load();
        EXPECT_EQ(f.dir.Read(keptAs), bytes);
        ASSERT_EQ(test::CaptureMainLog().text.size(), 2u);
        EXPECT_NE(test::CaptureMainLog().text[1].find("\"" + (f.dir.Path() / keptAs).string() + "\""), std::string::npos)
            << test::CaptureMainLog().text[1];
    }
    // The first copies are read again at the end, to show that later rounds took new numbers and
    // did not overwrite them.
    EXPECT_EQ(f.dir.Read("profiles.xml.bad"), "first garbage");
    EXPECT_EQ(f.dir.Read("profiles.xml.bad.1"), "second garbage");
}

TEST(Profiles, UnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
    UserFolder f;
    f.dir.Write("profiles.xml", "garbage");
    // Writing a file below this name makes profiles.xml.bad a folder.
    f.dir.Write("profiles.xml.bad/in-the-way", "");  // a folder where the copy would go
    {
        file::Profiles profiles(&f.folder);
        profiles.Load();
        EXPECT_EQ(profiles.Save(), QV_FAIL);
    }
    // Read after the scope has closed, so the save in the destructor must be refused as well as
    // the explicit one.
    EXPECT_EQ(f.dir.Read("profiles.xml"), "garbage");
}

TEST(Profiles, FailedSaveLeavesThePreviousFileWhole) {
    LoadedProfiles f;
    f.profiles.SetCurrentProfile(u"Kept");
    ASSERT_EQ(f.profiles.Save(), QV_OK);
    const std::string before = f.dir.Read("profiles.xml");

    // A folder with the temporary file's name blocks the save at its first step, before
    // profiles.xml is touched.
    f.dir.Write("profiles.xml.tmp/in-the-way", "");  // the temporary file cannot be created
    f.profiles.SetCurrentProfile(u"Lost");
    test::CaptureMainLog().Clear();
    EXPECT_EQ(f.profiles.Save(), QV_FAIL);
    EXPECT_EQ(f.dir.Read("profiles.xml"), before);
    ASSERT_FALSE(test::CaptureMainLog().html.empty());
    EXPECT_NE(test::CaptureMainLog().html.back().find("<div class=\"error\">Profiles: cannot save"), std::string::npos);
    std::filesystem::remove_all(f.dir.Path() / "profiles.xml.tmp");  // let the destructor's save succeed
}

TEST(Profiles, LoadReadsWhatSaveWrote) {
    UserFolder f;
    {
        file::Profiles profiles(&f.folder);
        profiles.Load();
        profiles.SetCurrentProfile(u"A");
        // The extra element is attached to A, and B is made current before the save, so the test
        // also shows that data of a profile that is not selected gets written.
        profiles.GetCurrentProfile()->InsertNewChildElement("gems")->SetAttribute("amount", 7);
        profiles.SetCurrentProfile(u"B");
    }
    file::Profiles reread(&f.folder);
    reread.Load();
    EXPECT_EQ(reread.GetCurrentProfileName(), u"B");
    reread.SetCurrentProfile(u"A");
    EXPECT_EQ(reread.GetCurrentProfile()->FirstChildElement("gems")->IntAttribute("amount"), 7);
    // The default profile, A and B: selecting A again in the reread list must not append a second
    // one.
    EXPECT_EQ(reread.GetProfileNames().size(), 3u);
}

}  // namespace
