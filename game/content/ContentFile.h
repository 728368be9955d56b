#pragma once
// One content file (game/content/data/<name>.json or a tuned copy under --content DIR), checked
// before any loader reads it. The shipped copy of every file is compiled into the game and is
// the file's schema: a file must be a JSON object holding every key the shipped copy holds, with
// the same kind of value (object, array, number, text, true/false); arrays of
// objects need at least one entry and every entry the keys all shipped entries share; short
// numeric arrays (vectors, colours) keep their length; a number whose shipped value is positive
// (or zero) stays positive (or zero or more) and within a thousand times the shipped size, and
// within 32 bits where the shipped number is whole. A file that breaks any of that is logged
// (file, key, what was expected) and replaced by its shipped copy, so the game always plays.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

class ContentFile {
public:
    /// The text to read for `name` ("flight.json") in `dir` (empty: the shipped directory): the
    /// file's text when it is sound, else the shipped copy (logged). Never throws.
    static std::string Text(const std::filesystem::path& dir, const std::string& name);
    /// `text` when it is a sound `name`, else the shipped copy of `name` (logged with `source`).
    static std::string Checked(const std::string& name, const std::string& text,
                               const std::string& source);
    /// The shipped copy of `name`; empty when the game ships no such file.
    static std::string BuiltIn(const std::string& name);
    /// Whether `doc` has the shape of the shipped `name`; false with `error` naming the key
    /// (a JSON pointer) and what was expected.
    static bool Validate(const std::string& name, const nlohmann::json& doc, std::string& error);
    /// The names of every shipped content file.
    static std::vector<std::string> Names();
};
