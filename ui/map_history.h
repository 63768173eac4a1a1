// What an earlier survey recorded inside a folder, made into the sizes the map colours by change.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "history/survey_record.h"
#include "history/survey_store.h"
#include "platform/platform.h"
#include "ui/map_image.h"

namespace tarnwick::ui {

// The folder's latest recording before `before` that still holds its directories and measured it
// at `location`: the folder's size and its large directories' sizes below it. Nothing without
// one, or when the store cannot answer: the map is then coloured by kind.
std::optional<EarlierSizes> EarlierSizesOf(history::SurveyStore& store,
                                           const history::FolderKey& folder,
                                           history::UtcSeconds before, const std::string& location);

// For each folder of a survey just recorded, what the store held of it before, by caption.
std::map<std::string, EarlierSizes> EarlierSizesBefore(platform::Platform& platform,
                                                       const history::RecordedSurvey& survey);

}  // namespace tarnwick::ui
