/*
 * Checks that a log formats each message once per output, sending the HTML outputs a styled
 * version and the plain outputs the bare text. Two recording outputs append to one journal, so a
 * single comparison proves both the text and the order of delivery. The fixture tests drive a log
 * through messages and shutdown with that journal, and the file tests repeat the path against a
 * real file on disk, reading it back before and after the log closes.
 */
#include "Core/Base/Log.h"
#include "Core/Base/LogUtf8File.h"
#include "Core/Base/Encoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Appends everything written to a journal shared by all outputs of one test.
class RecordingOutput : public base::LogOutput {
public:
    RecordingOutput(std::string name, std::vector<std::string>* journal) : mName(std::move(name)), mJournal(journal) {}
    void Write(const base::WString& text) override {
        mJournal->push_back(mName + ":" + base::ToNarrowString(text));
    }

private:
    std::string mName;
    // Not owned: the log owns the outputs, while the test owns the journal and must keep it alive
    // until the log is gone.
    std::vector<std::string>* mJournal;
};

const base::LogSite kSite{__FILE__, __TIMESTAMP__, "LogTest", __LINE__};

struct LogFixture {
    std::vector<std::string> journal;
    // Declared after the journal so that it is destroyed first; its shutdown still writes closing
    // texts into the journal.
    std::unique_ptr<base::Log> log = std::make_unique<base::Log>();

    LogFixture() {
        log->AddHtmlOutput(std::make_unique<RecordingOutput>("html", &journal));
        log->AddOutput(std::make_unique<RecordingOutput>("text", &journal));
        // Adding an output already writes to it, so these entries are dropped and every test
        // counts its own from index 0.
        journal.clear();
    }
};

TEST(Log, MessageGoesToEveryOutputHtmlFirstAndBareWithoutStyle) {
    LogFixture f;
    { base::LogMessage(*f.log, u"Layers count: %d\n", kSite).Arg(3); }
    EXPECT_EQ(f.journal, (std::vector<std::string>{"html:Layers count: 3\n", "text:Layers count: 3\n"}));
}

TEST(Log, StyleWrapsHtmlOnlyAndNestsOutsideIn) {
    LogFixture f;
    {
        base::LogMessage message(*f.log, u"Trying to Load already loaded resource '%s'.\n", kSite);
        message.Arg(base::LogStyle{}).Arg(base::MakeLogStyle(u"")).Arg(base::WString(u"a<b&c"));
    }
    ASSERT_EQ(f.journal.size(), 2u);
    EXPECT_EQ(f.journal[0],
              "html:<div class=\"block\"><div class=\"\">Trying to Load already loaded resource 'a<b&c'.\n"
              "</div></div>");
    EXPECT_EQ(f.journal[1], "text:Trying to Load already loaded resource 'a<b&c'.\n");
}

TEST(Log, MissingArgumentsLeaveTheRestLiteralAndSurplusOnesAreIgnored) {
    LogFixture f;
    { base::LogMessage(*f.log, u"a %d b %d c\n", kSite); }
    { base::LogMessage(*f.log, u"n=%d\n", kSite).Arg(1).Arg(2); }
    // Each message leaves two entries, html then text, so 1 and 3 are the text lines of the first
    // and second message. With no argument at all the first %d becomes empty and the second stays
    // as written.
    EXPECT_EQ(f.journal[1], "text:a  b %d c\n");
    EXPECT_EQ(f.journal[3], "text:n=1\n");
}

TEST(Log, ShutdownClosesHtmlBeforeThePlainOutputsEnd) {
    LogFixture f;
    f.log.reset();
    EXPECT_EQ(f.journal, (std::vector<std::string>{"html:</body></html>", "text:log terminated\n"}));
}

TEST(Log, PlainOutputIsGreetedWhenAdded) {
    std::vector<std::string> journal;
    base::Log log;
    log.AddOutput(std::make_unique<RecordingOutput>("text", &journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"text:log initialized\n"}));
}

TEST(LogUtf8File, FileGetsTheHeadAtOnceThenUtf8MessagesAndTheClose) {
    test::TempDir dir;
    const auto path = dir.Path() / "log.html";
    dir.Write("log.html", "old contents that must go");
    auto log = std::make_unique<base::Log>();
    log->AddHtmlOutput(std::make_unique<base::LogUtf8File>(base::ToWideString(path.string())));
    // Read while the log is still open, so the head must have reached the disk already, replacing
    // the old contents.
    const std::string head = dir.Read("log.html");
    EXPECT_EQ(head.rfind("<html><head>", 0), 0u);
    EXPECT_NE(head.find("<meta http-equiv=Content-Language content=ru><style>\nbody {font-family:verdana;}\n"),
              std::string::npos);
    EXPECT_NE(head.find("div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;"
                        "background:#DDDDDD;}\n</style></head>\n<body>\n"),
              std::string::npos);
    { base::LogMessage(*log, u"caf\u00E9 %s\n", kSite).Arg(std::string("\xE2\x82\xAC")); }
    log.reset();
    const std::string all = dir.Read("log.html");
    // Cutting off the head leaves just what was appended: U+00E9 became C3 A9, and the narrow
    // argument came through as the same three UTF-8 bytes.
    EXPECT_EQ(all.substr(head.size()), "caf\xC3\xA9 \xE2\x82\xAC\n</body></html>");
}

TEST(LogUtf8File, UnopenableFileLosesWritesQuietly) {
    base::LogUtf8File file(u"/nonexistent-folder-qv/log.html");
    EXPECT_FALSE(file.IsOpen());
    file.Write(u"lost");
}

}  // namespace
