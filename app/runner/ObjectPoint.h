#pragma once
// Scene objects as a script sees them: the screen point a player would touch, names for trace
// lines, and objects by path for event arguments.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"

/// The screen pixel of the object at `path`: the centre of a UI rectangle, or a 3D object's
/// position seen through the main camera. False with `error` when it cannot be touched.
bool ObjectScreenPoint(engine::Engine& engine, const std::string& path, engine::Vec2& pixels,
                       std::string& error);
/// "Path/Of/Object" of the component at `p` (trace lines), or its address.
std::string DescribeObject(engine::Engine& engine, const void* p);
/// The component of class `type` on the object at `path`, or null.
void* ResolveObject(engine::Engine& engine, std::string_view type, std::string_view path);
/// Where the headless runner keeps its save store unless --data-dir says otherwise.
std::filesystem::path DefaultSimDataDir();
