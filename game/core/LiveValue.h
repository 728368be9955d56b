#pragma once
// Live values: named, observable values that several components share by holding the same
// asset (money, score, level index). A persisted one is read from the save store when the
// asset loads and written back, and flushed, on every change, under the asset's own name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/SaveManager.h"

enum class LiveValueType : int32_t { Runtime = 0, EditorAndRuntime = 1, Persistable = 2 };

/// A display that shows a live value (a label); told of every change.
template <class T>
class BaseValueTextSetter;

/// What every persistable asset offers.
class IPersistableBase {
public:
    virtual ~IPersistableBase() = default;
    virtual bool ShouldPersist() const = 0;
    virtual bool ShouldDisregardPersistence() const = 0;
    virtual void SetDisregardPersistence(bool disregardValue) = 0;
    virtual void ReadValue() = 0;
    virtual void PersistValue() = 0;
};

template <class T>
class BaseLiveValue : public IPersistableBase {
public:
    /// The asset's name; a persisted value is stored under it.
    std::string name;
    /// The value a persisted asset takes when the store has no entry for it.
    T defaultValue{};
    LiveValueType type = LiveValueType::Runtime;
    /// Only meaningful inside an authoring tool; the game itself always persists.
    bool shouldDisregardPersistence = false;

    BaseLiveValue() { UpdateSetAction(); }
    BaseLiveValue(std::string assetName, LiveValueType t, T def, T initial = T{})
        : name(std::move(assetName)), defaultValue(def), type(t), _value(initial) {
        UpdateSetAction();
    }

    /// The current value.
    const T& Value() const { return _value; }
    /// Writes the value through the asset's write path (set, broadcast, and persist if persisted).
    void SetValue(T v) { _setAction(v); }

    /// Rebuilds the write path from `type`.
    void UpdateSetAction() {
        if (ShouldPersist()) {
            _setAction = [this](T v) {
                _value = v;
                Broadcast();
                PersistValue();
            };
        } else {
            _setAction = [this](T v) {
                _value = v;
                Broadcast();
            };
        }
    }
    /// Appends a display.
    void RegisterListener(BaseValueTextSetter<T>* listener) { _valueListeners.push_back(listener); }
    /// Removes the first occurrence of a display.
    void UnregisterListener(BaseValueTextSetter<T>* listener) {
        for (auto it = _valueListeners.begin(); it != _valueListeners.end(); ++it)
            if (*it == listener) {
                _valueListeners.erase(it);
                return;
            }
    }
    size_t ListenerCount() const { return _valueListeners.size(); }

    bool ShouldPersist() const override { return type == LiveValueType::Persistable; }
    bool IsRuntime() const { return type == LiveValueType::Runtime; }
    bool ShouldDisregardPersistence() const override { return shouldDisregardPersistence; }
    void SetDisregardPersistence(bool disregardValue) override {
        shouldDisregardPersistence = disregardValue;
    }
    void ReadValue() override {}
    void PersistValue() override {}

    /// The asset loads (once at program start): a persisted value is read from the store (and,
    /// through the write path, stored back at once); then every display is told.
    void OnEnable() {
        UpdateSetAction();
        if (ShouldPersist()) ReadValue();
        Broadcast();
    }

protected:
    /// Tells every display, last registered first, so a display may unregister itself.
    void Broadcast();

    T _value{};
    std::function<void(T)> _setAction;
    std::vector<BaseValueTextSetter<T>*> _valueListeners;
};

template <class T>
class BaseValueTextSetter {
public:
    virtual ~BaseValueTextSetter() = default;
    /// The value changed (`isInitial` is false for every broadcast of the asset).
    virtual void OnValueChanged(bool isInitial) = 0;
};

template <class T>
void BaseLiveValue<T>::Broadcast() {
    for (size_t i = _valueListeners.size(); i-- > 0;) {
        if (i >= _valueListeners.size()) continue;  // a display removed more than itself
        _valueListeners[i]->OnValueChanged(false);
    }
}

class IntValue : public BaseLiveValue<int> {
public:
    using BaseLiveValue::BaseLiveValue;
    void ReadValue() override;
    void PersistValue() override;
};

class LongValue : public BaseLiveValue<int64_t> {
public:
    using BaseLiveValue::BaseLiveValue;
    void ReadValue() override;
    void PersistValue() override;
};

class FloatValue : public BaseLiveValue<float> {
public:
    using BaseLiveValue::BaseLiveValue;
    void ReadValue() override;
    void PersistValue() override;
};
