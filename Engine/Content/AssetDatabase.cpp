/*
 * Turns asset names into shared objects and content paths into file text, keeping both under one
 * root folder. A typed request goes through the cache, then the name checks, then the loader
 * registered for that type, and only a success is cached. File reads go through ResolvePath, which
 * judges the path's text first and then where it leads on disk. FillRecord parses a JSON file and
 * lets the record's own field declaration pull its values out. Failures come back as an error text
 * or a false result, not as exceptions of this code's own.
 */
#include "Engine/Content/AssetDatabase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "Engine/Content/JsonFieldReader.h"
#include "Engine/Content/ReferenceResolver.h"
#include "Engine/Core/Log.h"

#ifndef ROOF_ASSETS_DIR
#define ROOF_ASSETS_DIR "Assets"
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The part of a content path that can be judged without the disk.
std::string LexicalProblem(const std::string& relative, const char* what) {
    const std::string quoted = std::string(what) + " '" + relative + "'";
    if (relative.find('\0') != std::string::npos) return quoted + " contains a NUL character";
    if (relative.find('\\') != std::string::npos) return quoted + " uses '\\'; content paths use '/'";
    fs::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return quoted + " is absolute; content paths are relative to Assets";
    // Whole path parts are compared, so "a..b.png" passes, while "Sprites/../x.png" is refused
    // even though it would end up inside.
    for (auto& part : p)
        if (part == "..") return quoted + " reaches outside Assets";
    return {};
}

// Compares part by part rather than as text: with root "/g/Assets", "/g/Assets/a.png" is inside
// but "/g/Assets2/a.png" is not. The root itself counts as inside.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

AssetDatabase::AssetDatabase() : AssetDatabase(fs::path(ROOF_ASSETS_DIR)) {}

AssetDatabase::AssetDatabase(const fs::path& root) {
    std::error_code ec;
    // Links in the root are resolved here because ResolvePath compares it with a resolved path; an
    // unresolved root reached through a link would make every file look outside.
    _root = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) _root = fs::absolute(root).lexically_normal();
}

AssetDatabase::~AssetDatabase() = default;

namespace {
std::string& DisplayRoot() {
    static std::string root = "Assets/";
    return root;
}
}  // namespace

std::string AssetDatabase::DisplayPath(const std::string& relative) { return DisplayRoot() + relative; }

void AssetDatabase::SetDisplayRoot(const std::string& folder) {
    // Shared by all databases and used in messages only; "Mods" becomes "Mods/", since DisplayPath
    // joins without adding a separator.
    DisplayRoot() = folder.empty() ? "Assets/" : (folder.back() == '/' ? folder : folder + "/");
}

AssetPath AssetDatabase::ResolvePath(const std::string& relative) const {
    AssetPath result;
    result.Error = LexicalProblem(relative, "path");
    if (!result.Error.empty()) return result;
    fs::path full = (_root / fs::path(relative)).lexically_normal();
    // A link inside Assets may point anywhere; judge where the path really leads.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(full, ec);
    if (ec || !IsInside(_root, real)) {
        result.Error = "path '" + relative + "' leads outside Assets";
        return result;
    }
    result.Full = full;
    return result;
}

bool AssetDatabase::ReadText(const std::string& relative, std::string& out, std::string& error) const {
    AssetPath path = ResolvePath(relative);
    if (!path) {
        error = path.Error;
        return false;
    }
    std::error_code ec;
    // A directory also ends here, reported as not found.
    if (!fs::is_regular_file(path.Full, ec)) {
        error = DisplayPath(relative) + ": file not found";
        return false;
    }
    std::ifstream in(path.Full, std::ios::binary);
    if (!in) {
        error = DisplayPath(relative) + ": cannot open the file";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = DisplayPath(relative) + ": cannot read the file";
        return false;
    }
    return true;
}

void AssetDatabase::RegisterErased(std::type_index type, ErasedLoader loader) { _loaders[type] = std::move(loader); }

bool AssetDatabase::HasLoader(std::type_index type) const { return _loaders.count(type) != 0; }

std::shared_ptr<void> AssetDatabase::GetErased(std::type_index type, const std::string& name, std::string& error) {
    auto key = std::make_pair(type, name);
    auto cached = _cache.find(key);
    // Failures are never stored, so a missing asset is looked for again at the next request, and a
    // loader registered later gets its chance.
    if (cached != _cache.end()) return cached->second;
    if (name.empty()) {
        error = "an empty " + TypeDisplayName(type) + " asset name";
        return nullptr;
    }
    if (std::string problem = LexicalProblem(name, "asset name"); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    auto loader = _loaders.find(type);
    if (loader == _loaders.end()) {
        error = "no loader for " + TypeDisplayName(type) + " assets";
        return nullptr;
    }
    auto ptr = loader->second(*this, name);
    if (!ptr) {
        error = "no " + TypeDisplayName(type) + " asset named '" + name + "'";
        return nullptr;
    }
    _cache.emplace(key, ptr);
    return ptr;
}

bool AssetDatabase::IsCached(std::type_index type, const std::string& name) const {
    return _cache.count(std::make_pair(type, name)) != 0;
}

// Objects still held elsewhere live on through their shared pointers, but the next request for
// such a name loads a second, separate object.
void AssetDatabase::ClearCache() { _cache.clear(); }

std::string AssetDatabase::TypeDisplayName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released with free, after the copy
    // into name; null is fine here.
    std::free(demangled);
    // Namespaces say nothing to a content author: keep the last part.
    if (name.find('<') == std::string::npos) {
        // "Engine::Sprite" becomes "Sprite". Names with template arguments skip this, as their
        // last "::" may lie inside the brackets.
        auto colon = name.rfind("::");
        if (colon != std::string::npos) name = name.substr(colon + 2);
    }
    return name;
}

void AssetDatabase::LogError(const std::string& error) { Engine::Log::Error(error); }

bool AssetDatabase::FillRecord(const std::string& relativePath, StructAccess& record) {
    nlohmann::json doc;
    // Both early returns come before Describe, so a file that fails to parse or holds no object
    // leaves the record as it was.
    if (!JsonFieldReader::ParseFile(*this, relativePath, doc)) return false;
    JsonReadContext context;
    context.File = DisplayPath(relativePath);
    context.Assets = this;
    if (!doc.is_object()) {
        context.Error("$", std::string("expected an object, got ") + JsonFieldReader::KindOf(doc));
        return false;
    }
    ReferenceResolver references(ReferenceResolver::Scope::Record, _templates);
    // The context only points at this local resolver, so it must outlive the reading below.
    context.References = &references;
    JsonFieldReader reader(doc, "$", context);
    Fields fields(reader);
    record.Describe(fields);
    // Has to follow Describe: which members are unknown is settled only once the record has asked
    // for its own.
    reader.ReportUnknownMembers();
    return true;
}

}  // namespace Engine
