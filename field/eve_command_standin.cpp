// stand-in: the event commands replace this file. Only the waiting and flow commands the reader's own
// tests use are here; every other command reads nothing and goes on.
#include "field/eve_reader.h"

#include "engine/touch_pad.h"
#include "game/settings.h"

#include <cstring>

// Carries out one event command, chosen by its number, against the reader that met it. A case that
// takes parameters reads them at the reader's cursor in script order, before it changes state,
// flags or the request, so a failed read returns false with those untouched. Commands that wait,
// end the script or hand a request to the game set everything up first and call Yield as their
// last step. The others return true without yielding.
bool EveCommand_Run(EveReader& reader, int32_t id) {
    char a[16];
    char b[12];
    char c[12];
    int32_t n = 0;
    switch (id) {
    case EVE_CMD_NODC:
    case EVE_CMD_NODE:
        reader.GetTextBox()->SetWaitCursor(true);
        reader.SetWaitFrames(0);
        // Both commands share this wait and differ just in the state they leave behind.
        reader.SetState(id == EVE_CMD_NODC ? EVE_WAIT_KEY : EVE_WAIT_KEY_END);
        reader.Yield();
        return true;
    case EVE_CMD_DELY:
        if (reader.ReadInt(&n) < 0) {
            return false;
        }
        reader.SetDelay(n);
        reader.SetState(EVE_DELAY);
        reader.GetTextBox()->SetWaitCursor(false);
        reader.Yield();
        return true;
    case EVE_CMD_FREZ:
        reader.SetState(EVE_HOLD);
        reader.SetLockMode(0);
        reader.GetTextBox()->SetWaitCursor(false);
        reader.Yield();
        return true;
    case EVE_CMD_EXIT:
        reader.SetState(EVE_END);
        reader.Yield();
        return true;
    case EVE_CMD_STOP:
        reader.Halt();
        reader.Yield();
        return true;
    case EVE_CMD_TXTW:
        if (reader.ReadInt(&n) < 0) {
            return false;
        }
        // A g_textSpeed of 3 leaves the script's value as it is, and other settings shift it. With
        // n = 5 and a setting of 1 the result is 3; with n = 1 it would be -1, so 0 is used.
        reader.SetTextSpeed(n + g_textSpeed - 3 < 0 ? 0 : n + g_textSpeed - 3);
        return true;
    case EVE_CMD_LUMP:
        reader.SetFlagBits(EVE_FLAG_INSTANT);
        return true;
    case EVE_CMD_LKFU:
        if (reader.ReadInt(&n) < 0) {
            return false;
        }
        // The touch pad may be absent; the lock mode is set either way.
        if (g_touchPad) {
            g_touchPad->SetEnabledButtons(EVE_BUTTONS_OK);
        }
        reader.SetLockMode(n);
        return true;
    case EVE_CMD_JUMP:
        // Jump is tried only once a name was read; b holds at most 11 bytes and the closing zero.
        return reader.ReadString(b, sizeof b) >= 0 && reader.Jump(b);
    case EVE_CMD_JMPC:
    case EVE_CMD_JMPS:
        if (!reader.OpenChoice(id == EVE_CMD_JMPC)) {
            return false;
        }
        reader.Yield();
        return true;
    case EVE_CMD_REGN:
        if (reader.ReadInt(&n) < 0 || !reader.GetRegN(n)) {
            return false;
        }
        reader.ShowText(reader.GetRegN(n), false, false);
        reader.Yield();
        return true;
    case EVE_CMD_PLMV:
        // Both values go into n and are dropped; the reads serve to move the cursor past them.
        if (reader.ReadInt(&n) < 0 || reader.ReadInt(&n) < 0) {
            return false;
        }
        reader.ClearFlagBits(EVE_FLAG_STOP_PLAYER);
        return true;
    case EVE_CMD_TRNS:
        // The third text is limited by the size of c, although a is larger, so that the 12 bytes
        // copied into section below include its closing zero.
        if (reader.ReadString(b, sizeof b) < 0 || reader.ReadString(c, sizeof c) < 0 ||
            reader.ReadString(a, sizeof c) < 0) {
            return false;
        }
        std::memcpy(reader.GetRequest()->name, b, sizeof b);
        std::memcpy(reader.GetRequest()->marker, c, sizeof c);
        std::memcpy(reader.GetRequest()->section, a, sizeof c);
        reader.GetRequest()->code = EVE_REQ_TRANSFER;
        reader.Halt();
        reader.Yield();
        return true;
    case EVE_CMD_SHOP:
        if (reader.ReadString(a, sizeof a) < 0) {
            return false;
        }
        reader.GetTextBox()->Reset();
        std::memcpy(reader.GetRequest()->name, a, sizeof a);
        // Taken after the parameter is read, so the stored position lies behind it.
        reader.SetResumePos(reader.GetPos());
        reader.GetRequest()->code = EVE_REQ_SHOP;
        reader.Halt();
        reader.Yield();
        return true;
    default:
        // Numbers outside the command table are refused.
        return id >= 0 && id < EVE_COMMAND_COUNT;
    }
}
