// Records the button traces of the doors replay (tests/resources/replay_doors/*.pad): plays the game
// headless through WinMain from the title's test start with a small steering bot that reads the game's
// state, and writes the buttons it held, frame by frame, one file per room. The replay test then presses
// them as data. Run it again when a room or a routine changes what the traces meet:
//   BRINNOCK_RECORD_DOORS=tests/resources/replay_doors build/tests/brinnock_tests --gtest_filter=DoorsBot.*
// It reports each stage's end on stderr; a stage that runs out of time is reported too.
#include "app/app_shell.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/scene.h"
#include "game/status_bar.h"
#include "platform/headless/headless.h"
#include "support/pad_script.h"
#include "support/replay_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t KEY_SHIFT = 0x10;
constexpr int32_t FLAG_CRASHED = 1510;
constexpr int FRAME_LIMIT = 25000;

// One step of the plan: the buttons of this frame, or -1 when the stage is done.
using StageFn = std::function<int64_t()>;
struct Stage {
    std::string name; // a checkpoint, unless it starts with "_"
    std::string file; // the trace it is written to
    StageFn act;
};

struct Bot {
    std::vector<Stage> stages;
    size_t stage = 0;
    int lastPresents = -1;
    int frames = 0;
    int stageFrames = 0;
    uint32_t last = 0; // the buttons of the last frame
    std::vector<uint32_t> masks;
    std::vector<std::string> files;                    // the trace of each frame
    std::vector<std::pair<size_t, std::string>> marks; // checkpoints, after that many frames
    bool shiftDown = false;
    size_t shiftUpAt = (size_t)-1;                 // the frame before which Shift went up
    std::function<void(float* x, float* y)> route; // a detour of the room, if any
};
Bot* g_bot = nullptr;

FldUnit& Player() {
    return g_field->player;
}
bool EventActive() {
    return g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
}
int32_t EventState() {
    return g_eveReader ? g_eveReader->GetState() : EVE_IDLE;
}
bool InField(const char* name) {
    return g_field && g_field->Name() && std::strcmp(g_field->Name(), name) == 0;
}
bool WasHeld(uint32_t mask) {
    return (g_bot->last & mask) != 0;
}

FldUnit* FindAct(FldUnitAct act) {
    for (int32_t i = 0; g_field && i < g_field->npcCount; ++i) {
        FldUnit& u = g_field->npcs[(size_t)i];
        if ((u.flags & UNIT_ACTIVE) && u.act == act) {
            return &u;
        }
    }
    return nullptr;
}

void Report(const std::string& what) {
    const FldUnit& p = Player();
    const int16_t* gauge = g_statusBar ? g_statusBar->GetBossLife() : nullptr;
    std::fprintf(stderr,
                 "[%6d] %-14s %-9s scene %d event %d at (%.1f, %.1f) life %d/%d money %d gauge %d %s\n",
                 g_bot->frames, what.c_str(), g_field && g_field->Name() ? g_field->Name() : "-", g_scene,
                 EventActive() ? 1 : 0, p.x, p.y, g_mpcLife, g_mpcLifeMax, g_money, gauge ? *gauge : -1,
                 g_errorInfo ? g_errorInfo->GetText() : "");
}

// Left or Right towards x at a speed that falls off within `slow` pixels; a stroke when the player sinks
// faster than it should towards y.
uint32_t Steer(float x, float y, float slow = 20) {
    const FldUnit& p = Player();
    uint32_t mask = 0;
    const float wantX = std::fmax(-2.f, std::fmin(2.f, (x - p.x) / slow));
    if (p.vx < wantX - 0.08f) {
        mask |= KEY_RIGHT;
    } else if (p.vx > wantX + 0.08f) {
        mask |= KEY_LEFT;
    }
    const float dy = y - p.y;
    const float wantY = std::fmax(-1.5f, std::fmin(1.5f, dy / 25));
    if (p.vy > wantY + 0.25f && (dy < 0 || p.vy > 1.0f) && !WasHeld(KEY_SWIM)) {
        mask |= KEY_SWIM;
    }
    return mask;
}

// Swim on a text that waits for a key, let go in between.
int64_t Talk() {
    const int32_t state = EventState();
    return (state == EVE_WAIT_KEY || state == EVE_WAIT_KEY_END) && !WasHeld(KEY_SWIM) ? KEY_SWIM : 0;
}

void Add(const std::string& file, const std::string& name, StageFn act) {
    g_bot->stages.push_back(Stage{name, file, std::move(act)});
}

void Wait(const std::string& file, const std::string& name, int frames) {
    Add(file, name, [=]() -> int64_t { return g_bot->stageFrames >= frames ? -1 : Talk(); });
}

void WaitFree(const std::string& file, const std::string& name) {
    Add(file, name, [] { return !EventActive() && g_bot->stageFrames > 2 ? -1 : Talk(); });
}

void GoTo(const std::string& file, const std::string& name, float x, float y, float near) {
    Add(file, name, [=]() -> int64_t {
        if (std::fabs(Player().x - x) < near && std::fabs(Player().y - y) < near) {
            return -1;
        }
        const int64_t talk = Talk();
        return talk ? talk : Steer(x, y);
    });
}

// Onto a door, sinking the last stretch, until the next field is in and still.
void Door(const std::string& file, const std::string& name, float x, float y, const char* to) {
    Add(file, name, [=]() -> int64_t {
        g_bot->route = nullptr;
        if (InField(to)) {
            return !EventActive() && g_fade->IsIdle() ? -1 : Talk();
        }
        if (EventActive()) {
            return Talk();
        }
        uint32_t mask = Steer(x, y, 10);
        if (std::fabs(Player().y - y) < 24 && Player().y < y) {
            mask &= ~KEY_SWIM;
        }
        return mask;
    });
}

// From the lab's start to one of its doors at the top right, coming down on it from above the others.
void LabDoor(const std::string& file, const std::string& name, float x, const char* to) {
    GoTo(file, "_rise", 200, 80, 16);
    GoTo(file, "_over", x, 40, 8);
    Door(file, name, x, 64, to);
}

// A boss door on the floor of the boss room, touched from above; the room comes in again and its boss
// starts its entrance; then the entrance plays until the fight has bound the gauge and let the player go.
void BossDoor(const std::string& file, const std::string& name, float x, FldUnitAct boss) {
    GoTo(file, "_above", x, 170, 8);
    auto touched = std::make_shared<bool>(false);
    Add(file, name + "-entrance", [=]() -> int64_t {
        *touched = *touched || EventActive();
        if (*touched) {
            const FldUnit* b = FindAct(boss);
            return b && b->mode != 0 ? -1 : Talk();
        }
        return Steer(x, 212, 10) & ~KEY_SWIM;
    });
    Add(file, name + "-fight", [=]() -> int64_t {
        return FindAct(boss) && g_statusBar->GetBossLife() && !EventActive() ? -1 : Talk();
    });
}

// Opens the item screen, moves the cursor down to the item, takes it with Swim and leaves with Shot.
void UseItem(const std::string& file, const std::string& name, int32_t id) {
    auto phase = std::make_shared<int>(0);
    auto wait = std::make_shared<int>(0);
    Add(file, name, [=]() -> int64_t {
        if (*wait > 0) {
            --*wait;
            return 0;
        }
        switch (*phase) {
        case 0:
            *phase = 1;
            *wait = 12;
            return KEY_ITEM;
        case 1: {
            const ItemRecord* record = g_itemPlayer->CurrentRecord();
            if (record && record->id == id) {
                *phase = 2;
                *wait = 12;
                return KEY_SWIM;
            }
            *wait = 3;
            return KEY_DOWN;
        }
        case 2:
            *phase = 3;
            *wait = 12;
            return KEY_SHOT;
        default:
            return g_scene == SCENE_FIELD ? -1 : 0;
        }
    });
}

// Swims to the nearest unit that `pick` takes until none is left or `limit` frames have passed.
void Collect(const std::string& file, const std::string& name, std::function<bool(const FldUnit&)> pick,
             int limit) {
    Add(file, name, [=]() -> int64_t {
        if (EventActive()) {
            return Talk();
        }
        if (g_bot->stageFrames >= limit) {
            return -1;
        }
        const FldUnit* best = nullptr;
        float bestDistance = 1e9f;
        for (int32_t i = 0; i < g_field->npcCount; ++i) {
            const FldUnit& u = g_field->npcs[(size_t)i];
            const float d = std::fabs(u.x - Player().x) + std::fabs(u.y - Player().y);
            if ((u.flags & UNIT_ACTIVE) && pick(u) && d < bestDistance) {
                bestDistance = d;
                best = &u;
            }
        }
        if (!best) {
            return -1;
        }
        float x = best->x, y = best->y;
        if (g_bot->route) {
            g_bot->route(&x, &y);
        }
        return Steer(x, y, 10);
    });
}

// The pick-up room's ledge is a one-way floor: from above it, go round its right end.
void RoundTheLedge(const std::string& file) {
    Add(file, "_route", []() -> int64_t {
        g_bot->route = [](float* x, float* y) {
            if (Player().y < 92 && *y > 96 && Player().x < 200) {
                *x = 212;
                *y = Player().y;
            }
        };
        return -1;
    });
}

// Stands `range` pixels off the target on the floor, facing it, and throws a stone whenever Shot was
// let go.
void Fight(const std::string& file, const std::string& name, FldUnitAct kind, int limit, float range) {
    Add(file, name, [=]() -> int64_t {
        if (EventActive()) {
            return Talk();
        }
        const FldUnit* t = FindAct(kind);
        if (!t || t->life <= 0 || g_bot->stageFrames >= limit) {
            return -1;
        }
        const FldUnit& p = Player();
        float side = p.x < t->x ? -1.f : 1.f;
        float x = t->x + side * range;
        if (x < 44 || x > 290) {
            side = -side;
            x = t->x + side * range;
        }
        uint32_t mask = Steer(x, 300, 10);
        const bool facing = (p.dir == 1) == (side < 0);
        if (std::fabs(p.x - x) < 16 && !facing) {
            mask = (mask & ~(KEY_LEFT | KEY_RIGHT)) | (side < 0 ? KEY_RIGHT : KEY_LEFT);
        }
        if (std::fabs(p.x - x) < 24 && facing && !WasHeld(KEY_SHOT) && std::fabs(p.y - t->y) < 40) {
            mask |= KEY_SHOT;
        }
        return mask;
    });
}

// Where to be in a boss fight, and whether to throw.
struct Plan {
    float x, y;
    bool shoot;
};

// A boss fight: the plan of each frame, kept off the boss doors on the floor; facing the boss near the
// planned place; done when the boss has no life left.
void Battle(const std::string& file, const std::string& name, FldUnitAct kind,
            std::function<Plan(const FldUnit&)> plan, int limit) {
    Add(file, name, [=]() -> int64_t {
        const FldUnit* boss = FindAct(kind);
        if (!boss || boss->life <= 0 || g_bot->stageFrames >= limit) {
            return -1;
        }
        if (EventActive() && g_eveReader->GetLockMode() != 0) {
            return Talk();
        }
        Plan pl = plan(*boss);
        const FldUnit& p = Player();
        if (pl.y > 186 && pl.x < 186) {
            pl.x = 186;
        }
        if (p.x > 70 && p.x < 186 && pl.y > 186) {
            pl.y = 186;
        }
        uint32_t mask = Steer(pl.x, pl.y, 8);
        const bool wantRight = boss->x > p.x;
        const bool facing = (p.dir == 1) == wantRight;
        if (std::fabs(p.x - pl.x) < 12 && !facing) {
            mask = (mask & ~(KEY_LEFT | KEY_RIGHT)) | (wantRight ? KEY_RIGHT : KEY_LEFT);
        }
        if (pl.shoot && facing && !WasHeld(KEY_SHOT)) {
            mask |= KEY_SHOT;
        }
        return mask;
    });
}

// One boss: the boss room from the lab, the boss's door, the fight until the stones have taken its life,
// its death section, and back to the lab over the top of the room ("still": the boss stays).
void BossRound(const std::string& file, const std::string& room, const std::string& name, float door,
               FldUnitAct kind, const char* after, std::function<Plan(const FldUnit&)> plan) {
    LabDoor(file, room, 704, "tsBoss");
    BossDoor(file, name, door, kind);
    Battle(file, name + "-dead", kind, std::move(plan), 6000);
    WaitFree(file, name + "-" + after);
    if (std::strcmp(after, "still") == 0) {
        GoTo(file, "_top", 200, 80, 12);
    } else {
        Add(file, "_gone", [kind]() -> int64_t { return FindAct(kind) ? 0 : -1; });
    }
    GoTo(file, "_up", 48, 90, 10);
    Door(file, "lab-" + name, 32, 64, "rmTest");
}

bool Healer(const FldUnit& u) {
    return (u.damage < 0 || u.act == NpcAct_Worm) && u.mode != 20 && u.act != NpcAct_Coin;
}

// A trip to the pick-up room for its healers, and back to the lab.
void Heal(const std::string& file, const std::string& n) {
    LabDoor(file, "heal-" + n, 576, "tsPickup");
    RoundTheLedge(file);
    Collect(
        file, "healed-" + n, [](const FldUnit& u) { return Healer(u) && g_mpcLife < g_mpcLifeMax; }, 700);
    Door(file, "_back", 32, 192, "rmTest");
}

void Plan_Stages() {
    const std::string title = "title";
    Wait(title, "title", 40);
    Add(title, "_down", []() -> int64_t {
        const int f = g_bot->stageFrames; // Down three times: "Test start"
        return f >= 6 ? -1 : (f % 2 == 0 ? (int64_t)KEY_DOWN : 0);
    });
    Add(title, "_go", []() -> int64_t { return g_bot->stageFrames == 0 ? (int64_t)KEY_SWIM : -1; });
    WaitFree(title, "lab");

    const std::string ground = "tsGround";
    LabDoor(ground, "ground", 608, "tsGround");
    UseItem(ground, "stone", 2);
    Fight(ground, "rock", NpcAct_Rock, 900, 88); // where the stone's arc comes down again
    Collect(
        ground, "drops", [](const FldUnit& u) { return u.act == NpcAct_Coin || u.act == NpcAct_DropWorm; },
        300);
    Door(ground, "lab-ground", 32, 192, "rmTest");

    const std::string pickup = "tsPickup";
    LabDoor(pickup, "pickup", 576, "tsPickup");
    UseItem(pickup, "magnet", 8);
    RoundTheLedge(pickup);
    Collect(
        pickup, "coins", [](const FldUnit& u) { return u.act == NpcAct_Coin; }, 600);
    Collect(
        pickup, "worms", [](const FldUnit& u) { return Healer(u) && u.act != NpcAct_BounceHealer; }, 900);
    Collect(
        pickup, "stars", [](const FldUnit& u) { return u.act == NpcAct_Collectible && u.mode == 0; }, 900);
    WaitFree(pickup, "all-taken");
    Door(pickup, "lab-pickup", 32, 192, "rmTest");

    const std::string swim = "tsSwim";
    LabDoor(swim, "swim", 640, "tsSwim");
    Door(swim, "lab-swim", 288, 192, "rmTest");

    const std::string hazard = "tsHazard";
    LabDoor(hazard, "hazard", 672, "tsHazard");
    GoTo(hazard, "_left", 110, 168, 10);
    GoTo(hazard, "_shelf", 92, 178, 6);
    Add(hazard, "crashed", []() -> int64_t {
        return g_gameFlags->Test(FLAG_CRASHED) || g_bot->stageFrames > 400 ? -1 : (int64_t)KEY_RIGHT;
    });
    Door(hazard, "lab-hazard", 288, 160, "rmTest");

    const std::string boss = "tsBoss";
    // The fish: level with it 80 pixels off; above it while it winds up and charges.
    BossRound(boss, "boss-room", "fish", 96, NpcAct_Boss44, "gone", [](const FldUnit& b) {
        const FldUnit& p = Player();
        float side = p.x < b.x ? -1.f : 1.f;
        if (b.x + side * 80 < 40 || b.x + side * 80 > 280) {
            side = -side;
        }
        if (b.mode == 30 || b.mode == 40) {
            return Plan{p.x, std::fmax(60.f, b.y - 50), false};
        }
        return Plan{b.x + side * 80, b.y, std::fabs(p.y - b.y) < 14};
    });
    Heal(boss, "1");
    // The shell: over it to its right, out of its drops' reach, bobbing at its height.
    BossRound(boss, "boss-room-2", "shell", 128, NpcAct_Boss40, "still", [](const FldUnit& b) {
        const FldUnit& p = Player();
        if (p.x < 262) {
            return Plan{282, p.x < 200 ? 80.f : b.y, false};
        }
        const float y = b.y + ((g_bot->stageFrames / 40) % 2 ? 12.f : -12.f);
        return Plan{282, y, std::fabs(p.y - b.y) < 16};
    });
    Heal(boss, "2");
    // The octopus: level with it 60 pixels off; up out of its slide.
    BossRound(boss, "boss-room-3", "octo", 160, NpcAct_Boss39, "gone", [](const FldUnit& b) {
        const FldUnit& p = Player();
        float side = p.x < b.x ? -1.f : 1.f;
        if (b.x + side * 60 < 186 || b.x + side * 60 > 288) {
            side = -side;
        }
        if (b.mode >= 30 && b.mode <= 33) {
            return Plan{p.x, 140, false};
        }
        return Plan{b.x + side * 60, b.y + 8, std::fabs(p.y - b.y) < 16};
    });
    Wait(boss, "end", 30);
}

// Between two frames: the next frame's buttons from the current stage.
void BotHook(uint32_t) {
    Bot& b = *g_bot;
    if (!b.shiftDown) {
        b.shiftDown = true;
        Headless_PostInput(PLAT_MSG_KEYDOWN, KEY_SHIFT, 0);
    }
    if (g_mainLoopState != 2 || Headless_PresentCount() == b.lastPresents) {
        return;
    }
    b.lastPresents = Headless_PresentCount();
    if (b.shiftUpAt == (size_t)-1 && g_scene == SCENE_FIELD) {
        Headless_PostInput(PLAT_MSG_KEYUP, KEY_SHIFT, 0);
        b.shiftUpAt = b.masks.size();
    }
    int64_t mask = -1;
    while (b.stage < b.stages.size()) {
        const Stage& s = b.stages[b.stage];
        mask = s.act();
        if (mask >= 0) {
            break;
        }
        if (b.stageFrames == 0 && s.name[0] != '_') {
            mask = 0; // a checkpoint needs a frame of its own
            break;
        }
        b.marks.push_back({b.masks.size(), s.name});
        Report(s.name);
        ++b.stage;
        b.stageFrames = 0;
    }
    if (b.stage >= b.stages.size() || b.frames >= FRAME_LIMIT) {
        if (b.stage < b.stages.size()) {
            Report("out of time in " + b.stages[b.stage].name);
        }
        b.stage = b.stages.size();
        PadScript_Hold(0);
        Headless_PostInput(PLAT_MSG_CLOSE, 0, 0);
        return;
    }
    b.last = (uint32_t)mask;
    b.masks.push_back(b.last);
    b.files.push_back(b.stages[b.stage].file);
    PadScript_Hold(b.last);
    ++b.frames;
    ++b.stageFrames;
}

std::string ButtonsText(uint32_t mask) {
    static const std::pair<uint32_t, const char*> NAMES[] = {
        {KEY_LEFT, "Left"}, {KEY_UP, "Up"},     {KEY_RIGHT, "Right"}, {KEY_DOWN, "Down"}, {KEY_SWIM, "Swim"},
        {KEY_SHOT, "Shot"}, {KEY_ITEM, "Item"}, {KEY_MENU, "Menu"},   {KEY_MAP, "Map"}};
    std::string text;
    for (const auto& [key, name] : NAMES) {
        if (mask & key) {
            text += text.empty() ? name : std::string("+") + name;
        }
    }
    return text.empty() ? "-" : text;
}

const char* Header(const std::string& file) {
    static const std::pair<const char*, const char*> HEADERS[] = {
        {"title", "# The title's test start: Down to \"Test start\", Swim with Shift held; the lab's opening "
                  "scene.\n"},
        {"tsGround",
         "# From the lab's start up to the ground room's door; there the stone equipped on the item\n"
         "# screen, the rock broken with it, the drops taken; back through the door.\n"},
        {"tsPickup",
         "# To the pick-up room: the magnet switched on, the coins, the healers, the three stars (the\n"
         "# kind trigger's text closed with Swim); back through the door.\n"},
        {"tsSwim", "# To the swimmers' room and straight back through its door.\n"},
        {"tsHazard",
         "# To the hazard room: onto the shelf left of the right-facing push block, Right held until it\n"
         "# crashes down the ledge; back through the door.\n"},
        {"tsBoss",
         "# The boss room three times: the fish's door, its fight and death; the healers of the pick-up\n"
         "# room; the shell's door and fight; the healers again; the octopus's door and fight; each\n"
         "# boss beaten by thrown stones, each time back through the room's door into the lab.\n"},
    };
    for (const auto& [name, header] : HEADERS) {
        if (file == name) {
            return header;
        }
    }
    return "";
}

// The frames as pad-script lines: equal buttons run together, split at checkpoints and at the two Shift
// messages (a key line holds no button, as the frames it stands for did).
void WriteTraces(const std::string& folder) {
    const Bot& b = *g_bot;
    std::filesystem::create_directories(folder);
    std::string current;
    std::ofstream out;
    size_t mark = 0;
    for (size_t i = 0; i < b.masks.size();) {
        if (b.files[i] != current) {
            current = b.files[i];
            out.close();
            out.open(folder + "/" + current + ".pad");
            out << Header(current);
        }
        const size_t nextMark = mark < b.marks.size() ? b.marks[mark].first : (size_t)-1;
        const bool single = i == 0 || i == b.shiftUpAt;
        size_t j = i + 1;
        while (!single && j < b.masks.size() && b.masks[j] == b.masks[i] && b.files[j] == current &&
               j < nextMark && j != b.shiftUpAt) {
            ++j;
        }
        if (i == 0) {
            out << "1 key 0x10 down";
        } else if (i == b.shiftUpAt) {
            out << "1 key 0x10 up";
        } else {
            out << (j - i) << " " << ButtonsText(b.masks[i]);
        }
        for (; mark < b.marks.size() && b.marks[mark].first == j; ++mark) {
            if (b.marks[mark].second[0] != '_') {
                out << " @" << b.marks[mark].second;
            }
        }
        out << "\n";
        i = j;
    }
}

using DoorsBot = ReplayEnv;

TEST_F(DoorsBot, RecordTheTraces) {
    const std::string folderOut = Replay_Env("BRINNOCK_RECORD_DOORS");
    if (folderOut.empty()) {
        GTEST_SKIP() << "records only when asked";
    }
    TestProgramFolder fresh(true);
    std::filesystem::create_directories(fresh.Resource("profile"));
    Replay_ResetProgram();
    Bot bot;
    g_bot = &bot;
    Plan_Stages();
    Headless_SetSleepHook(BotHook);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), WINMAIN_RAN);
    Headless_SetSleepHook(nullptr);
    WinInput_Reset();
    EXPECT_EQ(bot.masks.at(0), 0u) << "Shift goes down on a frame without buttons";
    EXPECT_EQ(bot.masks.at(bot.shiftUpAt), 0u) << "and up on one";
    EXPECT_EQ(bot.stage, bot.stages.size());
    EXPECT_EQ(bot.marks.back().second, "end") << "every stage played";
    WriteTraces(folderOut);
    g_bot = nullptr;
}

} // namespace
