#pragma once
// UIUtil moved down to game/framework, where the services' widgets reach it too.
#include "game/framework/UIUtil.h"
