/*
 * Checks Node's contract in two stages: ownership, child order and path lookup first, then
 * behaviour inside a running SceneTree. The second group uses a fixture whose nodes write their
 * hooks to one shared log, so a single comparison covers both which hooks ran and their order.
 * Tests change the tree from inside process callbacks, then step again to see which changes took
 * effect at once and which waited. Where a node may be freed, a NodeRef stands in for the raw
 * pointer.
 */
#include "engine/core/Node.h"

#include "RecordingNode.h"
#include "engine/core/NodeRef.h"
#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

using test::RecordingNode;
using Log = std::vector<std::string>;

// Collects direct children only, in their stored order, so one comparison checks membership and
// order together.
std::vector<std::string> names_of(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.children()) {
        names.push_back(child->name());
    }
    return names;
}

// Fixture for nodes inside a live tree. Nodes belong to their parent, so the pointers that tests
// hold are valid only until the node is removed or freed.
class NodeInTree : public ::testing::Test {
protected:
    RecordingNode* add(Node* parent, const std::string& name) { return parent->make_child<RecordingNode>(name, &log); }
    // The entries of one hook only, e.g. "process".
    Log hooks(const std::string& hook) const {
        Log picked;
        for (const auto& entry : log) {
            // The colon ties the match to the whole hook word: "b:process" matches "process",
            // while a name that merely contains the word does not.
            if (entry.ends_with(":" + hook)) {
                picked.push_back(entry);
            }
        }
        return picked;
    }

    Log log;  // before the tree: exit hooks write to it while the tree dies
    SceneTree tree;
};

TEST(Node, ChildrenKeepOrderAndOwnership) {
    Node parent("parent");
    Node* a = parent.add_child(std::make_unique<Node>("a"));
    Node* b = parent.make_child<Node>("b");
    Node* c = parent.make_child<Node>("c");
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(parent.child(1), b);
    EXPECT_EQ(parent.child(3), nullptr);
    EXPECT_EQ(b->parent(), &parent);

    EXPECT_TRUE(parent.move_child(c, 0));
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_TRUE(parent.move_child(c, 99)) << "index past the end means last";
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"a", "b", "c"}));

    NodeRef<Node> ref_b = b;
    // Removal hands ownership to the caller. The node lives on in this pointer, so b can still be
    // passed to the calls below until the reset frees it.
    std::unique_ptr<Node> owned = parent.remove_child(b);
    ASSERT_EQ(owned.get(), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(parent.child_count(), 2u);
    EXPECT_EQ(parent.remove_child(b), nullptr) << "b is no longer a child";
    EXPECT_FALSE(parent.move_child(b, 0));
    EXPECT_EQ(ref_b.get(), b);
    owned.reset();
    EXPECT_EQ(ref_b.get(), nullptr) << "a ref reads null once its node is freed";
    EXPECT_EQ(a->parent(), &parent);
}

TEST(Node, LooksUpByNameAndPath) {
    SceneTree tree;
    Node* level = tree.root()->make_child<Node>("level");
    Node* bike = level->make_child<Node>("bike");
    Node* wheel = bike->make_child<Node>("wheel");
    Node* camera = level->make_child<Node>("camera");

    struct Case {
        Node* from;
        const char* path;
        Node* expected;
    };
    // A path is walked step by step, and one failing step makes the whole result null, as in
    // "wheel/deeper". An absolute path must begin with the root's own name, so "/level/bike" finds
    // nothing. The root has no parent, so ".." from it is null.
    const Case cases[] = {
        {bike, "wheel", wheel},
        {bike, ".", bike},
        {bike, "..", level},
        {bike, "../camera", camera},
        {wheel, "../../camera", camera},
        {level, "bike/./wheel", wheel},
        {wheel, "/root/level/camera", camera},
        {wheel, "/root", tree.root()},
        {bike, "missing", nullptr},
        {bike, "wheel/deeper", nullptr},
        {bike, "/level/bike", nullptr},
        {tree.root(), "..", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from->get_node(c.path), c.expected) << "get_node(\"" << c.path << "\") from " << c.from->path();
    }

    EXPECT_EQ(wheel->path(), "/root/level/bike/wheel");
    EXPECT_EQ(level->find_child("wheel"), nullptr) << "plain find_child looks at direct children only";
    EXPECT_EQ(level->find_child("wheel", true), wheel);
    EXPECT_EQ(level->find_child("camera"), camera);
}

TEST_F(NodeInTree, GroupsAnswerInTreeOrder) {
    Node* a = add(tree.root(), "a");
    Node* b = add(tree.root(), "b");
    Node* b_child = add(b, "b_child");
    // Joined in the reverse of tree order, so the expected answer cannot come from the order of
    // joining.
    for (Node* node : {b_child, b, a}) {
        node->add_to_group("enemies");
    }
    a->add_to_group("enemies");  // twice is once
    EXPECT_EQ(tree.nodes_in_group("enemies"), (std::vector<Node*>{a, b, b_child}));

    // Puts a behind b. Tree order is now b, b_child, a, and with b out of the group b_child and a
    // remain.
    tree.root()->move_child(a, 1);
    b->remove_from_group("enemies");
    EXPECT_FALSE(b->is_in_group("enemies"));
    EXPECT_EQ(tree.nodes_in_group("enemies"), (std::vector<Node*>{b_child, a}));
    EXPECT_TRUE(tree.nodes_in_group("nobody").empty());
}

TEST_F(NodeInTree, EnterIsParentFirstReadyChildrenFirstExitChildrenFirst) {
    // Built outside the tree as a with children b and c, and d under b. Adding a then brings the
    // four nodes in with one call.
    auto a = std::make_unique<RecordingNode>("a", &log);
    RecordingNode* b = add(a.get(), "b");
    RecordingNode* d = add(b, "d");
    RecordingNode* c = add(a.get(), "c");
    a->tree_entered.connect([&] { log.push_back("a:tree_entered"); });
    a->ready_signal.connect([&] { log.push_back("a:ready_signal"); });
    a->tree_exiting.connect([&] { log.push_back("a:tree_exiting"); });
    bool sibling_inside_at_ready = false;
    d->on_ready = [&] { sibling_inside_at_ready = c->is_inside_tree(); };
    EXPECT_TRUE(log.empty()) << "no hooks outside a tree";

    // The raw pointer is kept because the move empties a, and removal below needs the node's
    // address.
    RecordingNode* raw_a = a.get();
    tree.root()->add_child(std::move(a));
    EXPECT_EQ(log, (Log{"a:enter", "a:tree_entered", "b:enter", "d:enter", "c:enter", "d:ready", "b:ready", "c:ready",
                        "a:ready", "a:ready_signal"}));
    EXPECT_TRUE(sibling_inside_at_ready) << "the whole subtree is inside before any ready";
    EXPECT_EQ(d->tree(), &tree);

    log.clear();
    std::unique_ptr<Node> back = tree.root()->remove_child(raw_a);
    // Exit mirrors enter: the last child goes first and children go before their parent, so d
    // leaves before b. The signal on a follows its own exit hook.
    EXPECT_EQ(log, (Log{"c:exit", "d:exit", "b:exit", "a:exit", "a:tree_exiting"}));
    EXPECT_FALSE(d->is_inside_tree());

    log.clear();
    tree.root()->add_child(std::move(back));
    EXPECT_EQ(log, (Log{"a:enter", "a:tree_entered", "b:enter", "d:enter", "c:enter"})) << "ready runs once per life";
}

TEST_F(NodeInTree, ChildAddedDuringWalkWaitsAndRemovedOneIsSkipped) {
    RecordingNode* a = add(tree.root(), "a");
    RecordingNode* b = add(tree.root(), "b");
    add(tree.root(), "c");
    a->on_process = [&](double) {
        // Lets the change happen once. On the second step b is already freed, and removing it
        // again would use a dead pointer.
        if (tree.root()->find_child("n") == nullptr) {
            add(tree.root(), "n");
            tree.root()->remove_child(b);  // freed right here
        }
    };
    tree.process_step(0.1);
    EXPECT_EQ(hooks("process"), (Log{"a:process", "c:process"}));
    EXPECT_EQ(hooks("exit"), (Log{"b:exit"}));

    log.clear();
    tree.process_step(0.1);
    // The new child has its turn only now, after the older siblings, because the first walk had
    // begun before it was added.
    EXPECT_EQ(hooks("process"), (Log{"a:process", "c:process", "n:process"}));
}

TEST_F(NodeInTree, ProcessFlagsTakeEffectLikeRemovalAndAddition) {
    RecordingNode* a = add(tree.root(), "a");
    RecordingNode* b = add(tree.root(), "b");
    RecordingNode* c = add(tree.root(), "c");
    RecordingNode* d = add(tree.root(), "d");
    // b starts without physics and d without process, so each walk leaves out a different node
    // from the start.
    b->set_physics_process_enabled(false);
    d->set_process_enabled(false);
    a->on_process = [&](double) { c->set_process_enabled(false); };
    // b runs before d in the same walk, so d's turn is still to come when it is enabled, yet it
    // has to wait for the next walk.
    b->on_process = [&](double) { d->set_process_enabled(true); };
    log.clear();

    tree.physics_step(0.1);
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"a:physics", "c:physics", "d:physics", "a:process", "b:process"}))
        << "disabled mid-walk: skipped at once; enabled mid-walk: from the next walk";

    log.clear();
    tree.process_step(0.1);
    // c stays off after being disabled, and d now runs in its usual place.
    EXPECT_EQ(log, (Log{"a:process", "b:process", "d:process"}));
}

TEST_F(NodeInTree, QueueFreeDuringOwnProcessFreesAtEndOfFrame) {
    add(tree.root(), "a");
    RecordingNode* b = add(tree.root(), "b");
    RecordingNode* c = add(tree.root(), "c");
    NodeRef<Node> ref_b = b;
    bool b_alive_in_c = false;
    b->on_process = [&](double) {
        EXPECT_TRUE(b->queue_free());
        EXPECT_TRUE(b->queue_free()) << "a second call is harmless";
    };
    // c comes after b in the walk, so it can tell whether b outlived its own process call. It asks
    // through the ref because the raw pointer would not show a freed node.
    c->on_process = [&](double) { b_alive_in_c = ref_b.get() != nullptr; };

    tree.process_step(0.1);
    EXPECT_TRUE(b_alive_in_c) << "still alive for the rest of the frame";
    EXPECT_EQ(ref_b.get(), nullptr);
    EXPECT_EQ(hooks("exit"), (Log{"b:exit"}));

    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(hooks("process"), (Log{"a:process", "c:process"}));

    // Neither a node outside a tree nor the root can be queued, and the call reports that by
    // returning false.
    Node orphan;
    EXPECT_FALSE(orphan.queue_free()) << "only the tree frees nodes";
    EXPECT_FALSE(tree.root()->queue_free());
}

TEST_F(NodeInTree, CallDeferredRunsAtEndOfFrameInOrderSkippingFreedNodes) {
    RecordingNode* a = add(tree.root(), "a");
    RecordingNode* b = add(tree.root(), "b");
    add(tree.root(), "c");
    a->on_process = [&](double) {
        // The callback clears b after removing it, so a further run would return here instead of
        // using a freed node.
        if (b == nullptr) {
            return;
        }
        a->call_deferred([&] { log.push_back("first"); });
        // Queued while b is alive, but b is freed before the end of the frame, so this entry must
        // never reach the log.
        b->call_deferred([&] { log.push_back("from freed b"); });
        a->call_deferred([&] {
            log.push_back("second");
            // Added while the queue is being emptied, this still runs in the same flush, after the
            // calls that were already waiting.
            a->call_deferred([&] { log.push_back("deferred while flushing"); });
        });
        tree.root()->remove_child(b);
        b = nullptr;
    };
    log.clear();
    tree.process_step(0.1);
    // b leaves during a's process call, before its own turn, so it has an exit entry and no
    // process entry.
    EXPECT_EQ(log, (Log{"a:process", "b:exit", "c:process", "first", "second", "deferred while flushing"}));

    Node orphan;
    EXPECT_FALSE(orphan.call_deferred([] {}));
}

}  // namespace
}  // namespace zk
