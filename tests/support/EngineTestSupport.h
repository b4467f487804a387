/*
 * Lets a test advance a world in fixed steps of a sixtieth of a second and read back which
 * callbacks its behaviours got. Journals given the same vector append to it as they are called, so
 * its order is the call order across objects.
 */
#pragma once

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <string>
#include <vector>

// A behaviour that writes every callback it gets into a shared journal, as "name:event".
class Journal : public plat::Behaviour {
  public:
    // Keeps a reference to the vector, which must outlive the behaviour.
    Journal(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
    void OnCreated() override { note("created"); }
    void OnEnabled() override { note("enabled"); }
    void OnDisabled() override { note("disabled"); }
    void OnFirstFrame() override { note("first"); }
    void OnFrame() override { note("frame"); }
    void OnContactBegin(const plat::Contact& c) override { note("contact:" + otherName(c.other)); }
    void OnTriggerEntry(const plat::TriggerEntry& t) override { note("trigger:" + otherName(t.other)); }

    void note(const std::string& what) { out_.push_back(name_ + ":" + what); }

  private:
    // A handle that tests false is not dereferenced; the entry then ends in "?".
    static std::string otherName(plat::ObjectHandle h) { return h ? h->name() : "?"; }
    std::vector<std::string>& out_;
    std::string name_;
};

constexpr float kFrame = 1.0f / 60.0f;

inline void runFrames(plat::World& w, int n) {
    for (int i = 0; i < n; ++i)
        w.frame(kFrame);
}
