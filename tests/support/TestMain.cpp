// Shared fixtures live here; see EngineFixture.h.
