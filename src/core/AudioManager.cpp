#include "core/AudioManager.h"

namespace zk {
namespace {

AudioManager* g_instance = nullptr;

}  // namespace

AudioManager::AudioManager() : Node("AudioManager") {
    if (g_instance == nullptr) g_instance = this;
}

AudioManager::~AudioManager() {
    if (g_instance == this) g_instance = nullptr;
}

AudioManager* AudioManager::instance() { return g_instance; }

}  // namespace zk
