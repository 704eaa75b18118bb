#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "Engine/Core/Fields.h"

namespace Engine {

class TemplateLibrary;

// A path inside the Assets folder, or why it was refused.
struct AssetPath {
    std::filesystem::path Full;
    std::string Error;
    explicit operator bool() const { return Error.empty(); }
};

// The content root and the assets in it, by type and name. Each asset type has
// one loader, registered at start-up, that turns a name into the asset (a sprite
// loader reads "Sprites/<name>.png", a sound loader "Sounds/<name>.wav"...).
// Loaded assets are kept: the same name gives the same shared object. Nothing
// here reaches outside the root: absolute paths, ".." and links leading out are
// refused.
class AssetDatabase {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(AssetDatabase&, const std::string& name)>;

    AssetDatabase();  // the build's Assets folder (ROOF_ASSETS_DIR)
    explicit AssetDatabase(const std::filesystem::path& root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // How messages name a content file: "Assets/<relative>".
    static std::string DisplayPath(const std::string& relative);
    // The folder messages name before a relative path: "Assets" unless the game was started on
    // another content folder, which is then named as it was given.
    static void SetDisplayRoot(const std::string& folder);
    // The full path of `relative` (forward slashes, relative to the root), or an
    // error when it is absolute, contains "..", or leads out through a link.
    AssetPath ResolvePath(const std::string& relative) const;
    // Reads a whole file inside the root; false with `error` set on failure.
    bool ReadText(const std::string& relative, std::string& out, std::string& error) const;

    // Loaders. A second registration for a type replaces the first.
    template <class T>
    void RegisterLoader(Loader<T> loader) {
        RegisterErased(std::type_index(typeid(T)),
                       [loader = std::move(loader)](AssetDatabase& db, const std::string& name) {
                           return std::static_pointer_cast<void>(loader(db, name));
                       });
    }
    bool HasLoader(std::type_index type) const;

    // The asset of type T named `name`; an empty reference (with the error
    // logged) when the name is refused, the type has no loader or loading fails.
    template <class T>
    AssetRef<T> Get(const std::string& name) {
        std::string error;
        auto ptr = GetErased(std::type_index(typeid(T)), name, error);
        if (!ptr) {
            LogError(error);
            return {};
        }
        return AssetRef<T>(name, std::static_pointer_cast<T>(std::move(ptr)));
    }
    // The same without the type: nullptr with `error` set on failure (not logged).
    std::shared_ptr<void> GetErased(std::type_index type, const std::string& name, std::string& error);
    bool IsCached(std::type_index type, const std::string& name) const;
    void ClearCache();
    // A readable name of an asset type for messages ("Sprite").
    static std::string TypeDisplayName(std::type_index type);

    // Configuration records: a default-constructed T filled through its field
    // declaration from the JSON object in `relativePath`. Missing members keep
    // their defaults, unknown members are warned about and ignored, a bad member is logged (file
    // and JSON path) and keeps its default. `succeeded` tells whether the file
    // was read as a JSON object; when not, the record is all defaults.
    template <class T>
    std::shared_ptr<T> LoadRecord(const std::string& relativePath, bool* succeeded = nullptr) {
        auto record = std::make_shared<T>();
        bool ok = LoadRecordInto(relativePath, *record);
        if (succeeded) *succeeded = ok;
        return record;
    }
    template <class T>
    bool LoadRecordInto(const std::string& relativePath, T& record) {
        detail::RecordAccess<T> access(record);
        return FillRecord(relativePath, access);
    }
    bool FillRecord(const std::string& relativePath, StructAccess& record);
    // Makes records of type T assets: the name N loads "<folder>/N.json". A file
    // that cannot be read gives no asset.
    template <class T>
    void RegisterRecordLoader(const std::string& folder) {
        RegisterLoader<T>([folder](AssetDatabase& db, const std::string& name) -> std::shared_ptr<T> {
            bool ok = false;
            auto record = db.LoadRecord<T>(folder + "/" + name + ".json", &ok);
            return ok ? record : nullptr;
        });
    }

    // Object layers by name (-1: no such layer), as the owner of the layer table
    // hands them; content files may name an object's layer through it. Without
    // one, no layer has a name.
    using LayerNames = std::function<int(std::string_view name)>;
    void SetLayerNames(LayerNames names) { _layerNames = std::move(names); }
    int NameToLayer(std::string_view name) const { return _layerNames ? _layerNames(name) : -1; }

    // Where references to templates ({"template": "Name"}) in record files are
    // looked up; a template library sets itself here.
    void SetTemplateLibrary(TemplateLibrary* library) { _templates = library; }
    TemplateLibrary* Templates() const { return _templates; }

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(AssetDatabase&, const std::string&)>;
    void RegisterErased(std::type_index type, ErasedLoader loader);
    static void LogError(const std::string& error);

    std::filesystem::path _root;
    std::map<std::type_index, ErasedLoader> _loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
    LayerNames _layerNames;
    TemplateLibrary* _templates = nullptr;
};

}  // namespace Engine
