#include "engine/core/Log.h"
int main() { engine::Log::Info("ostra"); return 0; }
