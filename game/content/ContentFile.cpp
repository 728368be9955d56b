/*
 * Supplies the text of a content file, falling back to the copy compiled into the program when the
 * file on disk cannot be read or does not fit. The rules for what fits are derived from the
 * built-in copies themselves: Build turns each one into a tree of Nodes, with Merge combining
 * array entries, and Shipped keeps the trees after first use. Text reads the file and passes it to
 * Checked, which asks Validate, which walks document and tree together in Check. The first
 * mismatch ends the walk and is logged with its path. Changing a built-in file therefore also
 * changes what is accepted.
 */
#include "game/content/ContentFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace builtin_content {
// One built-in file. The size is stored because the text is copied by length, and an entry with a
// null name ends the table, which is what stops the loops over it.
struct Entry {
    const char* name;
    const char* text;
    std::size_t size;
};
extern const Entry kEntries[];
}  // namespace builtin_content

using nlohmann::json;

namespace {

// What a content value must be: built from the shipped copy, merged over the entries of an array.
struct Node {
    // Any is the default and accepts everything. It results from a null in the built-in copy or
    // from array entries of different kinds.
    enum Kind { Any, Object, Array, Number, Text, Bool } kind = Any;
    // `whole` and `vector` apply to numbers, `nonEmpty` to texts and arrays. `vector` marks a
    // number inside a short numeric array, which is free of the sign rules in Check.
    bool whole = false, vector = false, nonEmpty = false;
    // The smallest built-in value decides which signs are allowed, and the largest magnitude sets
    // the upper limit.
    double least = 0, widest = 0;
    size_t fixedLength = 0;  // short numeric arrays (vectors, colours)
    // After merging, `required` holds the keys found in every sample and `optional` those missing
    // from at least one.
    std::map<std::string, Node> required, optional;
    std::vector<Node> element;  // one node: what every entry of an array must be
};

// One to four entries, all numbers. Such an array has its length fixed, so a built-in list of
// three numbers must stay at three, while one of five may grow or shrink.
bool IsShortNumberArray(const json& v) {
    if (!v.is_array() || v.empty() || v.size() > 4) return false;
    for (const json& e : v)
        if (!e.is_number()) return false;
    return true;
}

Node Merge(const Node& a, const Node& b);

// Derives the rules from one sample value, recursively. A single object makes all its keys
// required; keys become optional only when Merge meets an entry without them. A null matches no
// branch and stays Any.
Node Build(const json& v, bool vector = false) {
    Node n;
    if (v.is_object()) {
        n.kind = Node::Object;
        for (const auto& [k, e] : v.items()) n.required[k] = Build(e);
    } else if (v.is_array()) {
        n.kind = Node::Array;
        const bool shortNumbers = IsShortNumberArray(v);
        if (shortNumbers) n.fixedLength = v.size();
        n.nonEmpty = !v.empty();
        if (!v.empty()) {
            Node e = Build(v[0], shortNumbers);
            // Folds all entries into one node. For [{"a":1,"b":2},{"a":-3}] the result requires
            // "a", with least -3 and widest 3, and makes "b" optional.
            for (size_t i = 1; i < v.size(); ++i) e = Merge(e, Build(v[i], shortNumbers));
            n.element.push_back(std::move(e));
        }
    } else if (v.is_number()) {
        n.kind = Node::Number;
        n.whole = v.is_number_integer() || v.is_number_unsigned();
        n.vector = vector;
        n.least = v.get<double>();
        n.widest = std::fabs(n.least);
    } else if (v.is_string()) {
        n.kind = Node::Text;
        n.nonEmpty = !v.get_ref<const std::string&>().empty();
    } else if (v.is_boolean()) {
        n.kind = Node::Bool;
    }
    return n;
}

// Combines two samples so that the result accepts what either showed: each property keeps the more
// lenient of the two. Different kinds give Any, and merging anything further into Any leaves it
// Any.
Node Merge(const Node& a, const Node& b) {
    if (a.kind != b.kind) return Node{};
    Node n = a;
    switch (a.kind) {
        case Node::Number:
            n.whole = a.whole && b.whole;
            n.vector = a.vector || b.vector;
            n.least = std::min(a.least, b.least);
            n.widest = std::max(a.widest, b.widest);
            break;
        case Node::Text:
            n.nonEmpty = a.nonEmpty && b.nonEmpty;
            break;
        case Node::Object:
            // `n` began as a copy of `a`, so its required keys are cleared and only those that
            // both sides require return. Optional keys are joined first, so a key demoted from
            // required below is merged with what the other side knew of it instead of replacing
            // it.
            n.required.clear();
            n.optional = a.optional;
            for (const auto& [k, v] : b.optional)
                n.optional[k] = n.optional.count(k) ? Merge(n.optional[k], v) : v;
            for (const auto& [k, v] : a.required) {
                if (auto it = b.required.find(k); it != b.required.end())
                    n.required[k] = Merge(v, it->second);
                else
                    n.optional[k] = n.optional.count(k) ? Merge(n.optional[k], v) : v;
            }
            for (const auto& [k, v] : b.required)
                if (!a.required.count(k))
                    n.optional[k] = n.optional.count(k) ? Merge(n.optional[k], v) : v;
            break;
        case Node::Array:
            // 0 means no fixed length: two entries of length 3 keep 3, while 3 and 4 give 0.
            n.fixedLength = a.fixedLength == b.fixedLength ? a.fixedLength : 0;
            n.nonEmpty = a.nonEmpty && b.nonEmpty;
            // An empty array says nothing about its entries, so the shape comes from the other
            // side.
            if (a.element.empty() || b.element.empty())
                n.element = a.element.empty() ? b.element : a.element;
            else
                n.element = {Merge(a.element[0], b.element[0])};
            break;
        default:
            break;
    }
    return n;
}

std::string Show(const json& v) {
    // The replace handler keeps dump from throwing on invalid UTF-8 while an error message is
    // being built. Text over 40 bytes is cut to 37 plus three dots.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string Limit(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Checks `doc` against `n` at `path` (a JSON pointer); false with `error`.
bool Check(const Node& n, const json& doc, const std::string& path, std::string& error) {
    // Always returns false, so a check can write the message and leave in one statement.
    auto fail = [&](const std::string& expected) {
        error = (path.empty() ? "/" : path) + ": expected " + expected + ", found " + Show(doc);
        return false;
    };
    switch (n.kind) {
        case Node::Any:
            return true;
        case Node::Bool:
            return doc.is_boolean() ? true : fail("true or false");
        case Node::Text:
            if (!doc.is_string()) return fail("a text");
            if (n.nonEmpty && doc.get_ref<const std::string&>().empty())
                return fail("a text that is not empty");
            return true;
        case Node::Number: {
            // A shipped 6 may be tuned to 6.5 (many shipped numbers only happen to be whole); a
            // fraction in a count is cut to its whole part by the loaders, never a fault.
            if (!doc.is_number()) return fail("a number");
            const double v = doc.get<double>();
            if (!std::isfinite(v)) return fail("a finite number");
            // With a smallest built-in value of 3, 0 is refused; with 0, 0 passes and -1 does not;
            // with -2, either sign passes. Vector components are exempt because a built-in [1, 0,
            // 0] says nothing about the allowed directions.
            if (!n.vector && n.least > 0 && !(v > 0)) return fail("a number above 0");
            if (!n.vector && n.least >= 0 && v < 0) return fail("a number of 0 or more");
            // A largest built-in value of 6 allows up to 6000. The floor of 1000 keeps small ones
            // tunable: 0.03 alone would allow only 30.
            const double limit = std::max(n.widest * 1000.0, 1000.0);
            if (std::fabs(v) > limit)
                return fail("a number within " + Limit(limit) +
                            " (a thousand times the shipped size)");
            // Catches what the limit above lets through: a built-in 3000000 allows 3e9, but 2.5e9
            // does not fit an int. If the built-in value itself is beyond int, the test is
            // skipped.
            if (n.whole && n.widest <= INT_MAX && (v > INT_MAX || v < INT_MIN))
                return fail("a whole number within 32 bits");
            return true;
        }
        case Node::Object:
            if (!doc.is_object()) return fail("an object");
            // The walk follows the rules and not the document, so keys unknown to the built-in
            // copy are ignored.
            for (const auto& [k, v] : n.required) {
                auto it = doc.find(k);
                if (it == doc.end()) {
                    error = path + "/" + k + ": missing (every shipped copy has it)";
                    return false;
                }
                if (!Check(v, *it, path + "/" + k, error)) return false;
            }
            for (const auto& [k, v] : n.optional)
                if (auto it = doc.find(k); it != doc.end() && !Check(v, *it, path + "/" + k, error))
                    return false;
            return true;
        case Node::Array:
            if (!doc.is_array()) return fail("an array");
            if (n.fixedLength && doc.size() != n.fixedLength)
                return fail("an array of " + std::to_string(n.fixedLength) + " numbers");
            if (n.nonEmpty && doc.empty()) return fail("an array with at least one entry");
            if (!n.element.empty())
                for (size_t i = 0; i < doc.size(); ++i)
                    if (!Check(n.element[0], doc[i], path + "/" + std::to_string(i), error))
                        return false;
            return true;
    }
    return true;
}

const std::map<std::string, Node>& Shipped() {
    // Built on the first call and kept for the life of the program; initialising a local static is
    // thread-safe. A built-in file that is not a JSON object gets no entry, and Validate then only
    // asks for an object.
    static const std::map<std::string, Node> schemas = [] {
        std::map<std::string, Node> out;
        for (const builtin_content::Entry* e = builtin_content::kEntries; e->name; ++e) {
            const json doc = json::parse(std::string(e->text, e->size), nullptr, false);
            if (doc.is_object()) out[e->name] = Build(doc);
        }
        return out;
    }();
    return schemas;
}

}  // namespace

// The name must match exactly; an unknown one gives an empty string, so callers that fall back to
// this get no content for it.
std::string ContentFile::BuiltIn(const std::string& name) {
    for (const builtin_content::Entry* e = builtin_content::kEntries; e->name; ++e)
        if (name == e->name) return std::string(e->text, e->size);
    return {};
}

std::vector<std::string> ContentFile::Names() {
    std::vector<std::string> out;
    for (const builtin_content::Entry* e = builtin_content::kEntries; e->name; ++e)
        out.push_back(e->name);
    return out;
}

// Read `error` only after a false result: without a rule tree it is written even when the document
// is accepted.
bool ContentFile::Validate(const std::string& name, const json& doc, std::string& error) {
    const auto& shipped = Shipped();
    auto it = shipped.find(name);
    if (doc.is_discarded()) {
        error = "/: not valid JSON";
        return false;
    }
    if (it == shipped.end()) {
        error = "/: expected an object";
        return doc.is_object();
    }
    return Check(it->second, doc, "", error);
}

std::string ContentFile::Checked(const std::string& name, const std::string& text,
                                 const std::string& source) {
    const json doc = json::parse(text, nullptr, false);
    std::string error;
    // Hands back the original text, not a re-serialised document, so the caller parses it again
    // for itself.
    if (Validate(name, doc, error)) return text;
    engine::Log::Error(engine::Format(
        "content: %s: %s; the built-in %s is used instead (fix the file or remove it)",
        source.c_str(), error.c_str(), name.c_str()));
    return BuiltIn(name);
}

std::string ContentFile::Text(const std::filesystem::path& dir, const std::string& name) {
    const std::filesystem::path file =
        (dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / name;
    const std::optional<std::string> text = engine::FileBytes::Read(file);
    // An absent file is logged as an error just like an unreadable one, and the built-in copy is
    // returned without going through Checked.
    if (!text) {
        engine::Log::Error(
            engine::Format("content: %s cannot be read; the built-in %s is used instead",
                           file.string().c_str(), name.c_str()));
        return BuiltIn(name);
    }
    return Checked(name, *text, file.string());
}
