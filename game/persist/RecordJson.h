#pragma once
// Strict readers for record members, shared by the record kinds' .cpp files only (this header
// pulls in the full JSON library). Each reader leaves the field alone when the member is absent
// and throws std::runtime_error naming the member when it has the wrong type or range, so that a
// damaged file is refused rather than half-read.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace ostra::RecordJson {

using Json = nlohmann::ordered_json;

void Read(const Json& o, const char* name, bool& field);
void Read(const Json& o, const char* name, int32_t& field);
void Read(const Json& o, const char* name, int64_t& field);
void Read(const Json& o, const char* name, float& field);
/// Sets each entry of the member into `field`, keeping entries the text does not mention.
/// Keys are the decimal text of the integer key.
void Read(const Json& o, const char* name, std::map<int32_t, int32_t>& field);

/// Writes a map with its keys as text.
Json ToJson(const std::map<int32_t, int32_t>& map);

}  // namespace ostra::RecordJson
