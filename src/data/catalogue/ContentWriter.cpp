/*
 * Writes the catalogue to disk one kind at a time, passing a single Result through the four steps.
 * The first failure fills in the error and turns the later steps into no-ops, while the file count
 * keeps what was written up to then.
 */
#include "data/catalogue/ContentWriter.h"

#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "data/RecordJson.h"
#include "engine/os/Files.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zk {
namespace {

// The id becomes the file name: only interned lowercase names may.
bool is_plain_id(std::string_view id) {
    // The empty test is needed because all_of is true for an empty range. Dots and slashes are
    // refused, so an id cannot name another folder.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// T needs an id, a CLASS_NAME for the error text and a form RecordJson can write.
template <class T>
void write_folder(const std::string& root, std::string_view folder_name, const std::vector<T>& records,
                  ContentWriter::Result& result) {
    if (!result.ok) return;
    const std::string folder = Files::join(root, folder_name);
    if (const FileError e = Files::make_dirs(folder); e != FileError::OK) {
        result = {false, folder + ": " + file_error_text(e), result.files};
        return;
    }
    for (const T& record : records) {
        if (!is_plain_id(record.id)) {
            result = {false, std::string(T::CLASS_NAME) + " id \"" + record.id + "\" is not a plain name",
                      result.files};
            return;
        }
        const std::string path = Files::join(folder, record.id + std::string(GameData::RECORD_SUFFIX));
        if (const FileError e = Files::write_text(path, RecordJson::to_text(record)); e != FileError::OK) {
            result = {false, path + ": " + file_error_text(e), result.files};
            return;
        }
        // Counted only after a successful write, so a failing record is not included.
        ++result.files;
    }
}

}  // namespace

// If a track fails, the 10 bikes and 11 terrains are already on disk and counted.
ContentWriter::Result ContentWriter::write_catalogue(const std::string& root) {
    Result result;
    write_folder(root, GameData::VEHICLE_FOLDER, ContentDefs::vehicles(), result);
    write_folder(root, GameData::TERRAIN_FOLDER, ContentDefs::terrains(), result);
    write_folder(root, GameData::TRACK_FOLDER, ContentDefs::tracks(), result);
    write_folder(root, GameData::UPGRADE_FOLDER, ContentDefs::upgrades(), result);
    return result;
}

}  // namespace zk
