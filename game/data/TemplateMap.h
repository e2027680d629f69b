#pragma once
// The loaded data tables, one per table class, in the order they were loaded. This is the
// loading logic of TemplateManager kept apart from the scene, so it can run and be tested
// without one.

#include "game/data/DataTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace ostra {

class TemplateMap {
public:
    TemplateMap();
    ~TemplateMap();
    TemplateMap(const TemplateMap&) = delete;
    TemplateMap& operator=(const TemplateMap&) = delete;

    /// Loads every asset directly inside `folder`, in the order the resource loader lists
    /// them. An asset's name up to its first "." must name a table class not loaded yet;
    /// otherwise loading stops there with an error, keeping the tables loaded before it, and
    /// the answer is false. A table whose file is unreadable or faulty is left out (its error
    /// line says why) and loading goes on.
    bool LoadFolder(const std::string& folder);

    /// The table of class T, or null after an error line when no such table was loaded.
    template <class T>
    T* Get() const {
        return static_cast<T*>(Find(std::type_index(typeid(T)), T::TableName));
    }
    /// The table of class T, or null; says nothing when there is none.
    template <class T>
    T* TryGet() const {
        return static_cast<T*>(TryFind(std::type_index(typeid(T))));
    }
    /// Puts a table under its class, replacing one there (tests, tools).
    template <class T>
    void Add(std::unique_ptr<T> table) {
        Put(std::type_index(typeid(T)), std::string(T::TableName), std::move(table));
    }

    /// Number of tables held.
    int Count() const { return static_cast<int>(entries_.size()); }
    /// Class names of the tables held, in load order.
    std::vector<std::string> Names() const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::type_index type;
        std::string name;
        std::unique_ptr<DataTable> table;
    };

    DataTable* Find(std::type_index type, std::string_view name) const;
    DataTable* TryFind(std::type_index type) const;
    void Put(std::type_index type, std::string name, std::unique_ptr<DataTable> table);

    std::vector<Entry> entries_;
};

}  // namespace ostra
