// A content folder of the test's own, served by GameData until the end of the test.
#pragma once

#include "data/GameData.h"
#include "data/RecordJson.h"
#include "engine/os/Files.h"
#include "support/TempDir.h"

#include <string>

namespace zk::test {

class TempContent {
public:
    TempContent() { GameData::set_content_root(_dir.path()); }
    ~TempContent() { GameData::set_content_root(""); }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // `folder` is "vehicles", "terrains", "tracks" or "upgrades".
    std::string folder(const std::string& name) const { return _dir.file(name); }
    void write(const std::string& folder_name, const std::string& file, const std::string& text) const {
        Files::make_dirs(folder(folder_name));
        Files::write_text(Files::join(folder(folder_name), file), text);
    }
    template <class T>
    void write_record(const std::string& folder_name, const std::string& file, const T& record) const {
        write(folder_name, file, RecordJson::to_text(record));
    }

private:
    TempDir _dir;
};

}  // namespace zk::test
