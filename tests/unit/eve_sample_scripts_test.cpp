// The sample game's scripts in both languages: each loads with nothing in the error record, every
// section that the program, a unit, a jump, a choice, a chest, a field trigger or a field change starts
// exists where it is looked for, and every section that enters a field sets its caption.
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "field/eve_reader.h"
#include "support/test_env.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fields a profile can be saved in: a loaded profile starts their "IN".
const char* const SAVE_FIELDS[] = {"dmPen0", "dmPen1", "dmCave0", "rmTest"};

// Every field script of the sample (the scripts beside "fix").
std::vector<std::string> FieldScripts() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BRINNOCK_SOURCE_DIR) + "/content/text_EN")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".qveve" && stem != "fix") {
            names.push_back(stem);
        }
    }
    return names;
}

// Sections the program starts by name from the resident script.
const char* const PROGRAM_SECTIONS[] = {
    "Dead",       "Retry",    "Empty",     "LdStart",    "itemEqWho", "NwStart",    "SvStart",   "NwCnfrm",
    "SvCnfrm",    "NwNewed",  "SvSaved",   "shopStart",  "shopNE",    "shopFull",   "shopBCnfm", "shopExist",
    "shopCancel", "shopSell", "shopSCant", "shopSPrice", "shopSFree", "shopSEquip", "shopSLast",
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The own names of the units of a field source that start an event (touch or death), and its markers.
std::vector<std::string> EventUnits(const std::string& fieldSource) {
    std::vector<std::string> names;
    std::istringstream lines(fieldSource);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        // npc kind x y param flag spawn dir event name
        if (w.size() >= 10 && w[0] == "npc" && w[8] != "-" && w[9] != "-") {
            names.push_back(w[9]);
        }
    }
    return names;
}

// The event sections the catalogue names: the sixth field of its item lines
// ("no^type^price^name^text^event").
std::vector<std::string> ItemEvents(const std::string& catalogue) {
    std::vector<std::string> events;
    std::istringstream lines(catalogue);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '^');) {
            fields.push_back(field);
        }
        const bool item = !fields.empty() && !fields[0].empty() &&
                          fields[0].find_first_not_of("0123456789") == std::string::npos;
        if (item && fields.size() >= 6 && !fields[5].empty()) {
            events.push_back(fields[5]);
        }
    }
    return events;
}

// The code points of a UTF-8 text (a byte that does not decode counts as itself).
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = (uint8_t)text[i];
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < text.size(); ++k) {
            cp = (cp << 6) | ((uint8_t)text[i + k] & 0x3F);
        }
        out.push_back(cp);
        i += (size_t)n;
    }
    return out;
}

class EveSampleScriptsTest : public HeadlessLangTest {
protected:
    bool WantsSampleResources() const override { return true; }

    std::string Error() const { return g_errorInfo->IsSet() ? g_errorInfo->GetText() : ""; }
};

struct Target {
    std::string field; // "" the script it is named in
    std::string section;
    std::string from;
};

// The section parameters of the commands in the loaded bytes from `begin`: jumps, tests, choices, field
// triggers and chests; field changes separately.
void CollectTargets(EveReader& reader, int32_t begin, const std::string& from, std::vector<Target>* targets) {
    struct Place {
        int32_t id, index; // the section is parameter `index`
    };
    const Place places[] = {
        {EVE_CMD_JUMP, 0}, {EVE_CMD_JMPS, 2}, {EVE_CMD_JMPC, 2}, {EVE_CMD_JMPF, 1},
        {EVE_CMD_JMPI, 1}, {EVE_CMD_JMPM, 1}, {EVE_CMD_JMPE, 1}, {EVE_CMD_FLGO, 1},
        {EVE_CMD_TMBJ, 1}, {EVE_CMD_JPME, 2}, {EVE_CMD_FLDM, 2},
    };
    const uint8_t* data = reader.GetData();
    for (int32_t at = begin; at + 5 <= reader.GetDataEnd(); ++at) {
        if (data[at] == '*' && at + 1 < reader.GetDataEnd() && data[at + 1] == '=') {
            break;
        }
        if (data[at] != '<' || data[at + 2] || data[at + 3] || data[at + 4] ||
            data[at + 1] >= EVE_COMMAND_COUNT) {
            continue;
        }
        const int32_t id = data[at + 1];
        reader.SetPos(at + 5);
        char p[3][EVE_PARAM_CHECK_LIMIT] = {};
        if (id == EVE_CMD_CHST) {
            targets->push_back({"", "Empty", from});
        }
        if (id == EVE_CMD_TRNS) {
            for (auto& param : p) {
                ASSERT_EQ(reader.ReadString(param, EVE_SECTION_NAME_SIZE), 0);
            }
            targets->push_back({p[0], p[2], from});
        }
        for (const Place& place : places) {
            if (place.id == id) {
                for (int32_t i = 0; i <= place.index; ++i) {
                    const int32_t limit = i < place.index ? EVE_CHOICE_TEXT_SIZE : EVE_SECTION_NAME_SIZE;
                    ASSERT_EQ(reader.ReadString(p[0], limit), 0);
                }
                targets->push_back({"", p[0], from});
            }
        }
        at += 4;
    }
}

// The names of the loaded sections from `first` on that set the field caption before the next section
// begins.
std::set<std::string> CaptionedSections(const EveReader& reader, int32_t first) {
    std::set<std::string> names;
    const uint8_t* data = reader.GetData();
    for (int32_t i = first; i < reader.GetSectionCount(); ++i) {
        const int32_t end =
            i + 1 < reader.GetSectionCount() ? reader.GetSection(i + 1)->offset : reader.GetDataEnd();
        for (int32_t at = reader.GetSection(i)->offset; at + 5 <= end; ++at) {
            if (data[at] == '<' && data[at + 1] == EVE_CMD_MAPT && !data[at + 2] && !data[at + 3] &&
                !data[at + 4]) {
                names.insert(reader.GetSection(i)->name);
                break;
            }
        }
    }
    return names;
}

TEST_F(EveSampleScriptsTest, EveryScriptLoadsAndEverySectionItStartsExists) {
    for (const char* language : {"text_EN", "text_JP"}) {
        SCOPED_TRACE(language);
        g_langSetting->SetFolder(language);
        EveReader reader(24, 3, EVE_BUFFER_BYTES);
        g_errorInfo->Reset();
        ASSERT_TRUE(reader.Load("fix", true)) << Error();
        EXPECT_EQ(Error(), "");
        std::vector<std::string> started(std::begin(PROGRAM_SECTIONS), std::end(PROGRAM_SECTIONS));
        for (const std::string& event :
             ItemEvents(ReadText(folder->Resource(std::string(language) + "/item.master")))) {
            started.push_back(event);
        }
        EXPECT_GT(started.size(), std::size(PROGRAM_SECTIONS)) << "the catalogue's item sections";
        for (const std::string& name : started) {
            const int32_t index = reader.FindSection(name.c_str());
            EXPECT_GE(index, 0) << name;
            EXPECT_LT(index, reader.GetResidentSectionCount()) << name;
        }
        std::map<std::string, std::set<std::string>> sections;
        for (int32_t i = 0; i < reader.GetSectionCount(); ++i) {
            sections["fix"].insert(reader.GetSection(i)->name);
        }
        std::vector<Target> targets;
        CollectTargets(reader, 0, "fix", &targets);
        std::map<std::string, std::set<std::string>> captioned;

        // Each field's script, with the sections its units, the new game and the test start name.
        for (const std::string& name : FieldScripts()) {
            const char* field = name.c_str();
            SCOPED_TRACE(field);
            g_errorInfo->Reset();
            ASSERT_TRUE(reader.Load(field, false)) << Error();
            EXPECT_EQ(Error(), "");
            for (int32_t i = reader.GetResidentSectionCount(); i < reader.GetSectionCount(); ++i) {
                sections[field].insert(reader.GetSection(i)->name);
            }
            captioned[field] = CaptionedSections(reader, reader.GetResidentSectionCount());
            std::vector<std::string> named =
                EventUnits(ReadText(std::string(BRINNOCK_SOURCE_DIR) + "/content/field/" + field + ".field"));
            for (const char* saved : SAVE_FIELDS) {
                if (name == saved) {
                    named.push_back("IN");
                }
            }
            for (const std::string& unit : named) {
                EXPECT_GE(reader.FindSection(unit.c_str()), reader.GetResidentSectionCount()) << unit;
            }
            CollectTargets(reader, reader.GetResidentEnd(), field, &targets);
        }
        EXPECT_TRUE(sections["dmPen0"].count("Pen1")) << "a new game's first section";
        // The caption is the place name of a save's summary: every way into a field sets it.
        EXPECT_TRUE(captioned["dmPen0"].count("Pen1")) << "a new game's first section sets the caption";
        for (const char* saved : SAVE_FIELDS) {
            EXPECT_TRUE(captioned[saved].count("IN")) << saved << ": IN sets the caption";
        }
        for (const Target& t : targets) {
            SCOPED_TRACE(t.from + " -> " + t.field + " " + t.section);
            if (t.field.empty()) {
                EXPECT_TRUE(sections["fix"].count(t.section) ||
                            (t.from != "fix" && sections[t.from].count(t.section)));
            } else {
                EXPECT_TRUE(sections[t.field].count(t.section));
                EXPECT_TRUE(t.field == t.from || captioned[t.field].count(t.section))
                    << "the arrival in another field sets its caption";
            }
        }
        EXPECT_FALSE(targets.empty());
    }
}

// English scripts are ASCII (the Shift-JIS path); the Japanese ones use only characters of the glyph map.
TEST_F(EveSampleScriptsTest, ScriptsUseOnlyCharactersTheFontHas) {
    const std::string source = BRINNOCK_SOURCE_DIR;
    std::set<uint32_t> glyphs;
    for (uint32_t cp : CodePoints(ReadText(source + "/content/img/font.txt"))) {
        glyphs.insert(cp);
    }
    std::vector<std::string> scripts = FieldScripts();
    scripts.push_back("fix");
    for (const std::string& name : scripts) {
        SCOPED_TRACE(name);
        for (char c : ReadText(source + "/content/text_EN/" + name + ".qveve")) {
            EXPECT_LT((uint8_t)c, 0x80);
        }
        const std::string jp = ReadText(source + "/content/text_JP/" + name + ".qveve");
        const std::string marker =
            name == "fix" ? "//\xEF\xBC\xB5\xEF\xBC\xB4\xEF\xBC\xA6\xEF\xBC\x98" : "\xEF\xBB\xBF";
        EXPECT_EQ(jp.compare(0, marker.size(), marker), 0) << "the UTF-8 marker";
        for (uint32_t cp : CodePoints(jp.substr(marker.size()))) {
            EXPECT_TRUE(cp < 0x80 || glyphs.count(cp)) << std::hex << cp;
        }
    }
}

} // namespace
