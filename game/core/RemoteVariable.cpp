/*
 * Every read asks the remote configuration singleton afresh, passing the variable's key and
 * default; the integer and float kinds also pass their range, while booleans and strings have
 * none.
 */
#include "game/core/RemoteVariable.h"

#include "platform/RemoteConfig.h"

bool RemoteBoolSO::GetValue() const {
    return platform::RemoteConfig::Instance().GetBool(remoteKey, _defaultValue);
}
int RemoteIntegerSO::GetValue() const {
    return platform::RemoteConfig::Instance().GetIntIn(remoteKey, _defaultValue, _min, _max);
}
float RemoteFloatSO::GetValue() const {
    return platform::RemoteConfig::Instance().GetFloatIn(remoteKey, _defaultValue, _min, _max);
}
std::string RemoteStringSO::GetValue() const {
    return platform::RemoteConfig::Instance().GetString(remoteKey, _defaultValue);
}
