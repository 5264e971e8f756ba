/*
 * Creates and deletes the global objects a Field leans on; making them overwrites the pointers
 * without a look at their old values, so each FieldObjects_Make needs its FieldObjects_Free before
 * the next one.
 */
#include "support/field_objects.h"

#include "engine/camera.h"
#include "engine/lang_setting.h"
#include "engine/qv_flag.h"
#include "field/eve_reader.h"
#include "game/status_bar.h"

void FieldObjects_Make(int32_t eveBytes) {
    g_langSetting = new LangSetting;
    g_langSetting->SetFolder("text_EN");
    g_gameFlags = new QvFlag(GAME_FLAG_COUNT, 0);
    g_statusBar = new StatusBar;
    g_eveReader = new EveReader(24, 3, eveBytes);
    g_camera = new Camera;
}

void FieldObjects_Free() {
    delete g_camera;
    g_camera = nullptr;
    delete g_eveReader;
    g_eveReader = nullptr;
    delete g_statusBar;
    g_statusBar = nullptr;
    delete g_gameFlags;
    g_gameFlags = nullptr;
    delete g_langSetting;
    g_langSetting = nullptr;
}
