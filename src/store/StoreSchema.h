#pragma once

// The on-disk layout of the store. Bumping the version rebuilds an older file from scratch:
// the store is a cache of the service.
class StoreSchema
{
public:
    static constexpr int Version = 2;
    static const char *const CreateSql;
    static const char *const DropSql;
};
