/*
 * Tests fill the public maps and sets, run code against them through SystemServices, then read
 * back what was recorded. An opened key is a number mapped to its path, and a query follows that
 * number to the path and on to the values stored there. Opens, queries and starts are recorded
 * before they are answered, so refused ones show up too.
 */
#pragma once
// An in-memory registry and file system for the System Info command, recording what it was asked.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/SysInfo.h"

namespace kivo::testing_support {

class FakeSystem final : public SystemServices {
public:
    struct Value {
        std::uint32_t type;
        std::string data;
    };

    void Put(const std::string& key, const std::string& name, Value value) { keys[key][name] = std::move(value); }

    long OpenKey(RegistryRoot root, const std::string& path, std::uint32_t access, Key& key) override {
        opened.push_back(path);
        accessAsked.push_back(access);
        if (root != RegistryRoot::LocalMachine || !keys.count(path)) return kRegNotFound;
        // Numbers start at 1 and are not reused after a close, so opening one path twice gives two
        // keys, each needing its own CloseKey.
        key = ++lastKey;
        openKeys[key] = path;
        return kRegSuccess;
    }
    long QueryValue(Key key, const std::string& name, std::uint32_t& type, unsigned char* data,
                    std::uint32_t& size) override {
        queried.push_back(name);
        // Either lookup throws std::out_of_range for a key that is closed or was never opened,
        // rather than returning a code.
        const auto& values = keys.at(openKeys.at(key));
        const auto value = values.find(name);
        if (value == values.end()) return kRegNotFound;
        type = value->second.type;
        const auto length = static_cast<std::uint32_t>(value->second.data.size());
        // On entry size is the buffer's capacity: 5 stored bytes against a size of 4 give
        // kRegMoreData and size 5, with type set and the buffer untouched. An exact fit is copied,
        // with no terminator added.
        if (length > size) {
            size = length;
            return kRegMoreData;
        }
        std::copy(value->second.data.begin(), value->second.data.end(), data);
        size = length;
        return kRegSuccess;
    }
    void CloseKey(Key key) override { openKeys.erase(key); }
    bool IsOrdinaryFile(const std::string& path) override { return ordinaryFiles.count(path) > 0; }
    bool StartProgram(const std::string& path) override {
        startAttempts.push_back(path);
        if (startThrows) throw std::runtime_error("the system refused to start a program");
        return startable.count(path) > 0;
    }

    std::map<std::string, std::map<std::string, Value>> keys;
    std::set<std::string> ordinaryFiles, startable;
    std::vector<std::string> opened, queried, startAttempts;
    std::vector<std::uint32_t> accessAsked;
    bool startThrows = false;             // a start that fails with an exception rather than false
    std::map<Key, std::string> openKeys;  // left open: a key that was not closed

private:
    Key lastKey = 0;
};

}  // namespace kivo::testing_support
