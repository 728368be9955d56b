#include "game/core/RemoteVariable.h"

#include "platform/RemoteConfig.h"

bool RemoteBoolSO::GetValue() const { return platform::RemoteConfig::Instance().GetBool(remoteKey, _defaultValue); }
int RemoteIntegerSO::GetValue() const { return platform::RemoteConfig::Instance().GetInt(remoteKey, _defaultValue); }
float RemoteFloatSO::GetValue() const {
    return platform::RemoteConfig::Instance().GetFloat(remoteKey, _defaultValue);
}
std::string RemoteStringSO::GetValue() const {
    return platform::RemoteConfig::Instance().GetString(remoteKey, _defaultValue);
}
