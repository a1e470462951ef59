// Listeners of "added", "removed", "addedToStage" and "removedFromStage" that change the tree: afterwards
// parent pointers and child lists agree, and each object has heard the stage notices in turn, ending with
// the one that matches where it is.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Event;
using platform::display::Sprite;
using platform::display::Stage;

/// p and q on the stage, r off it; c (with the grandchild g) and d in p; e in no container yet.
struct World {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Sprite> p = make("p");
    std::shared_ptr<Sprite> q = make("q");
    std::shared_ptr<Sprite> r = make("r");
    std::shared_ptr<Sprite> c = make("c");
    std::shared_ptr<Sprite> d = make("d");
    std::shared_ptr<Sprite> e = make("e");
    std::shared_ptr<Sprite> g = make("g");
    // Keyed by address and filled only with stage notices aimed at that object. An object that has
    // heard nothing has no entry.
    std::map<const DisplayObject*, std::vector<std::string>> notices;

    // The recorders go on before the tree is built, so the first arrival on the stage is counted
    // too. That makes the length of a list meaningful: p, q, c, d and g start with one notice, r
    // and e with none.
    World() {
        for (const auto& o : objects())
            for (auto type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
                o->addEventListener(type, [this, raw = o.get()](Event& ev) {
                    // A notice that reaches this listener on behalf of another object is skipped;
                    // counting it would break the strict alternation checked later. The raw
                    // pointer keeps an object from owning itself through its own listener.
                    if (ev.target() == raw) notices[raw].push_back(ev.type());
                });
        // The branch under p is put together off stage, so the single step of adding p has to tell
        // the whole branch.
        c->addChild(g);
        p->addChild(c);
        p->addChild(d);
        stage->addChild(p);
        stage->addChild(q);
    }

    // The name labels failures and is also what the cases compare to find where c ended.
    static std::shared_ptr<Sprite> make(const char* name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    }
    [[nodiscard]] std::vector<std::shared_ptr<Sprite>> objects() const { return {p, q, r, c, d, e, g}; }

    /// Runs `then` the first time `listener` hears `type` with `target` as the event's target.
    static void once(const std::shared_ptr<Sprite>& listener, std::string_view type,
                     const std::shared_ptr<Sprite>& target, std::function<void()> then) {
        // The id exists only once addEventListener has returned, yet the listener needs it to
        // remove itself. Both share this slot, which is filled right after registration.
        auto id = std::make_shared<platform::events::ListenerId>();
        *id = listener->addEventListener(
            type, [raw = listener.get(), from = target.get(), id, then = std::move(then)](Event& ev) {
                // Events from other targets must not use up the single run. In the case where q
                // listens for c, q first hears e being added and has to keep waiting.
                if (ev.target() != from) return;
                // Removal comes before the action because the action changes the tree and may
                // raise the same event again, which would otherwise run it a second time.
                raw->removeEventListener(*id);
                then();
            });
    }

    // Checks links in both directions, since a half-finished move can leave either one stale: each
    // listed child must name its container as parent, and each parent must list the child.
    void expectConsistent() const {
        // The stage is included because p and q normally hang from it, and objects() holds only
        // the sprites.
        std::vector<const DisplayObjectContainer*> containers{stage.get()};
        for (const auto& o : objects()) containers.push_back(o.get());
        for (const auto* container : containers) {
            for (const auto& child : container->children()) {
                EXPECT_EQ(child->parent(), container) << child->name << " listed in " << container->name;
                int listed = 0;
                // Counts entries for the same child, because a re-entrant add could list it twice
                // while every parent pointer still looks right.
                for (const auto& other : container->children()) listed += other == child ? 1 : 0;
                EXPECT_EQ(listed, 1) << child->name << " in " << container->name;
            }
        }
        for (const auto& o : objects()) {
            if (const auto* parent = o->parent()) {
                EXPECT_GE(parent->getChildIndex(o.get()), 0) << o->name << " not listed by its parent";
            }
            const auto it = notices.find(o.get());
            // Uses find because the method is const and indexing a map would insert. A missing
            // entry becomes an empty list, which counts as off stage.
            const std::vector<std::string> heard = it == notices.end() ? std::vector<std::string>{} : it->second;
            // Even positions must be arrivals and odd ones departures, so two arrivals in a row
            // fail even if the final state is right.
            for (std::size_t i = 0; i < heard.size(); ++i) {
                EXPECT_EQ(heard[i], i % 2 == 0 ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE)
                    << o->name << " notice " << i;
            }
            // An odd count ends on an arrival. An object that is on the stage at the end may have
            // heard one notice or three, depending on the route, but not two.
            const bool toldOnStage = heard.size() % 2 == 1;
            EXPECT_EQ(toldOnStage, o->stage() != nullptr) << o->name << " ends told the wrong stage state";
        }
    }
};

TEST(TreeListeners, ChangesMadeByAddAndRemoveListenersLeaveTheTreeConsistent) {
    struct Case {
        const char* what;
        std::function<void(World&)> run;
        /// Where c ends, by name ("" for no parent).
        const char* cParent;
    };
    // Most cases start one change and make a second from inside a listener, while the first call
    // is still running. The pattern in the expected results is that a move to a different
    // container wins over the outer call, while adding c back to the container it is leaving does
    // not cancel the removal.
    const std::vector<Case> cases = {
        {"a removed listener moves the child to another container on stage",
         [](World& w) {
             World::once(w.c, Event::REMOVED, w.c, [&w] { w.q->addChild(w.c); });
             w.p->removeChild(w.c.get());
         },
         "q"},
        {"a removed listener moves the child off stage",
         [](World& w) {
             World::once(w.c, Event::REMOVED, w.c, [&w] { w.r->addChild(w.c); });
             w.p->removeChild(w.c.get());
         },
         "r"},
        {"the parent hears the child's removed and puts it back",
         [](World& w) {
             World::once(w.p, Event::REMOVED, w.c, [&w] { w.p->addChild(w.c); });
             w.p->removeChild(w.c.get());
         },
         ""},
        {"a removed listener removes the child itself",
         [](World& w) {
             World::once(w.c, Event::REMOVED, w.c, [&w] { w.c->removeFromParent(); });
             w.p->removeChild(w.c.get());
         },
         ""},
        {"a removed listener moves the child while it moves to another parent",
         [](World& w) {
             // Adding to q first takes c out of p, and that raises the event. The listener has
             // then placed c in r, so the outer add must give up instead of pulling c on to q.
             World::once(w.c, Event::REMOVED, w.c, [&w] { w.r->addChild(w.c); });
             w.q->addChild(w.c);
         },
         "r"},
        {"an added listener removes the child",
         [](World& w) {
             // c is gone again before the outer add has finished, so that add must not go on to
             // announce an arrival on the stage for an object with no parent.
             World::once(w.c, Event::ADDED, w.c, [&w] { w.c->removeFromParent(); });
             w.q->addChild(w.c);
         },
         ""},
        {"an added listener moves the child off stage",
         [](World& w) {
             World::once(w.c, Event::ADDED, w.c, [&w] { w.r->addChild(w.c); });
             w.q->addChild(w.c);
         },
         "r"},
        {"an added listener moves the child to the bottom of its new parent",
         [](World& w) {
             World::once(w.q, Event::ADDED, w.c, [&w] { w.q->addChildAt(w.c, 0); });
             // With e already in q, c would land at index 1, so moving it to index 0 is a real
             // reorder in the middle of its own add. The check for a single entry matters most
             // here.
             w.q->addChild(w.e);
             w.q->addChild(w.c);
         },
         "q"},
        {"a removedFromStage listener puts the child back",
         [](World& w) {
             World::once(w.c, Event::REMOVED_FROM_STAGE, w.c, [&w] { w.p->addChild(w.c); });
             w.p->removeChild(w.c.get());
         },
         ""},
        {"a removedFromStage listener moves the child to another container on stage",
         [](World& w) {
             World::once(w.c, Event::REMOVED_FROM_STAGE, w.c, [&w] { w.q->addChild(w.c); });
             w.p->removeChild(w.c.get());
         },
         "q"},
        {"a grandchild moves itself on stage while its ancestor leaves",
         [](World& w) {
             // g joins q while the walk over p's branch is under way, so it must finish with an
             // arrival although its old ancestors leave. c stays in p, as taking p off the stage
             // does not break up its branch.
             World::once(w.g, Event::REMOVED_FROM_STAGE, w.g, [&w] { w.q->addChild(w.g); });
             w.stage->removeChild(w.p.get());
         },
         "p"},
        {"a removedFromStage listener adds a child to the leaving container",
         [](World& w) {
             // e enters a branch that is already leaving. It must end with an even number of
             // notices, which may be none.
             World::once(w.c, Event::REMOVED_FROM_STAGE, w.c, [&w] { w.c->addChild(w.e); });
             w.p->removeChild(w.c.get());
         },
         ""},
        {"an addedToStage listener takes its parent off the stage again",
         [](World& w) {
             // r is off stage, so this move first takes c off it. The arrival that the listener
             // waits for comes when r itself is added below.
             w.r->addChild(w.c);
             World::once(w.c, Event::ADDED_TO_STAGE, w.c, [&w] { w.stage->removeChild(w.r.get()); });
             w.stage->addChild(w.r);
         },
         "r"},
        {"an addedToStage listener of the grandchild removes it",
         [](World& w) {
             w.stage->removeChild(w.p.get());
             World::once(w.g, Event::ADDED_TO_STAGE, w.g, [&w] { w.g->removeFromParent(); });
             w.stage->addChild(w.p);
         },
         "p"},
        {"an addedToStage listener moves a sibling that has not heard it yet",
         [](World& w) {
             // Taking p off first lets the later add announce the branch afresh. By then d has
             // heard an arrival and a departure, and since it moves to r, which is off stage, a
             // further arrival would leave it with the wrong state.
             w.stage->removeChild(w.p.get());
             World::once(w.c, Event::ADDED_TO_STAGE, w.c, [&w] { w.r->addChild(w.d); });
             w.stage->addChild(w.p);
         },
         "p"},
        {"removeChildren while a removed listener moves the next child",
         [](World& w) {
             // The end is the same whichever child goes first: if c is still waiting its turn,
             // removeChildren must not take it out of q afterwards, and if it has already gone, it
             // simply joins q.
             World::once(w.d, Event::REMOVED, w.d, [&w] { w.q->addChild(w.c); });
             w.p->removeChildren();
         },
         "q"},
        {"a removed listener disposes of the parent",
         [](World& w) {
             // p is disposed of while its own removeChild call is still running. The World keeps a
             // shared pointer to it, so the checks can still read it.
             World::once(w.c, Event::REMOVED, w.c, [&w] { w.p->removeFromParent(true); });
             w.p->removeChild(w.c.get());
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new World for each case keeps listeners and recorded notices from carrying over, as
        // the counting relies on a known start.
        World w;
        c.run(w);
        w.expectConsistent();
        const auto* parent = w.c->parent();
        EXPECT_EQ(parent != nullptr ? parent->name : std::string(), c.cParent);
    }
}

}  // namespace
