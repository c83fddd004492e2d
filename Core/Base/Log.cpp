/*
 * Keeps a set of log outputs framed with opening and closing text. An output gets its header when
 * it is added and its footer when the log is destroyed; HTML outputs get page markup, the others
 * plain lines. The log owns the outputs from the moment they are added.
 */
#include "Core/Base/Log.h"

namespace base {

namespace {

// The declared charset matches the bytes: every message is written as UTF-8.
constexpr char16_t kHtmlHead[] =
    u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
    u"<meta http-equiv=Content-Language content=ru><style>\n"
    u"body {font-family:verdana;}\n"
    u"hr { size:1px;color:000000 }\n"
    u"div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
    u"background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
    u"span.info { color:000000; }\n"
    u"div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;margin-bottom:5px; }\n"
    u"div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;background:#DDDDDD;}\n"
    u"</style></head>\n<body>\n";

}  // namespace

// Each output is released right after its footer, HTML ones first.
Log::~Log() {
    for (auto& output : mHtmlOutputs) {
        output->Write(u"</body></html>");
        output.reset();
    }
    for (auto& output : mTextOutputs) {
        output->Write(u"log terminated\n");
        output.reset();
    }
}

// The pointer is used at once, so it must not be null.
void Log::AddHtmlOutput(std::unique_ptr<LogOutput> output) {
    output->Write(kHtmlHead);
    mHtmlOutputs.push_back(std::move(output));
}

void Log::AddOutput(std::unique_ptr<LogOutput> output) {
    output->Write(u"log initialized\n");
    mTextOutputs.push_back(std::move(output));
}

}  // namespace base
