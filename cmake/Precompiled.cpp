// cmake/Precompiled.cpp
// The one source of the target that builds cmake/Precompiled.h into the
// precompiled header every other target reuses.
