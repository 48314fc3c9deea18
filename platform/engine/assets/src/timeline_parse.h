// timeline_parse.h: reading the "timeline" member of a scene file into TimelineData.
// Depends on: stage/timeline.h, json_fields.h. Throws json::FormatError on bad content.
#pragma once
#include <string>

#include "json_fields.h"
#include "stage/timeline.h"

namespace stage {

// `timeline` may be null (no timeline: empty data). `file` labels warnings.
TimelineData parseTimelineData(const json_t* timeline, const std::string& file);

}  // namespace stage
