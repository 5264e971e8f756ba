// stand-in: the status bar's frame and drawing, until it lands.
#include "game/status_bar.h"

void StatusBar::Update() {}

void StatusBar::Draw(bool) {}

void StatusBar::DrawHeader() {}

void StatusBar::SetHeader(const char*) {}
