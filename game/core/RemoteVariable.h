#pragma once
// Remote variables: named tuning values read from the remote configuration at every read, with
// a default of their own when the configuration has no value of the right type.
#include <cfloat>
#include <climits>
#include <string>

template <class T>
class RemoteVariableSO {
public:
    virtual ~RemoteVariableSO() = default;
    /// The asset's name.
    std::string name;
    /// The key in the remote configuration.
    std::string remoteKey;
    /// The configured value now (nothing is cached).
    T value() const { return GetValue(); }
    virtual T GetValue() const = 0;
};

class RemoteBoolSO : public RemoteVariableSO<bool> {
public:
    bool _defaultValue = false;
    bool GetValue() const override;
};

class RemoteIntegerSO : public RemoteVariableSO<int> {
public:
    int _defaultValue = 0;
    /// The sane range: a configured value outside is clamped (and logged once).
    int _min = INT_MIN, _max = INT_MAX;
    int GetValue() const override;
};

class RemoteFloatSO : public RemoteVariableSO<float> {
public:
    float _defaultValue = 0;
    /// The sane range: a configured value outside is clamped (and logged once).
    float _min = -FLT_MAX, _max = FLT_MAX;
    float GetValue() const override;
};

class RemoteStringSO : public RemoteVariableSO<std::string> {
public:
    std::string _defaultValue;
    std::string GetValue() const override;
};

/// A longer text; read exactly like a string.
class RemoteTextSO : public RemoteStringSO {};
