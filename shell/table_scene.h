// The table screen (scene 1): every object and component of the table, set up the way the
// scene data of a phone engine would be, and the views that draw the table.
#pragma once

#include "engine/app.h"
#include "shell/shared/scene_index.h"

namespace fs {

struct TableSceneOptions {
  bool turkish = false;  // the language flag, from the system language
};

// Builds the table scene into app's world. The app must have a store.
void TableScene_Build(eng::App& app, const TableSceneOptions& options);

// Registers the table scene under its index; LoadScene(kSceneTable) builds it.
void TableScene_Register(eng::App& app, const TableSceneOptions& options);

// The table's camera: at (0, 2.3, -10) looking along +z.
eng::Camera TableScene_Camera();

}  // namespace fs
