#pragma once
// A data asset without fields; kept so planet data can refer to a component asset by type.
class ComponentData {
public:
    virtual ~ComponentData() = default;
};
