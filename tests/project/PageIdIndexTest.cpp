// The main module's id index over long runs of random changes of the page tree: every
// lookup answers as a walk of the tree does.

#include "ProjectTestSupport.h"

#include "project/VantPageDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace vantplex::test;

namespace {

// The first item of the id below AItem in tree order, by walking (what the lookups answered
// before the index).
TVantPageItem* WalkFind(const TVantPageItem* AItem, const QString& AID)
{
    for (TVantPageItem* child : AItem->Items()) {
        if (child->GetID() == AID)
            return child;
        if (TVantPageItem* found = WalkFind(child, AID))
            return found;
    }
    return nullptr;
}

void CollectBelow(TVantPageItem* AItem, QList<TVantPageItem*>& AList)
{
    for (TVantPageItem* child : AItem->Items()) {
        AList.append(child);
        CollectBelow(child, AList);
    }
}

bool IsBelowOrSelf(const TVantPageItem* AItem, const TVantPageItem* AAncestor)
{
    for (const TVantPageItem* item = AItem; item; item = item->GetParentModule())
        if (item == AAncestor)
            return true;
    return false;
}

} // namespace

TEST(PageIdIndex, LookupsAnswerAsTheWalkOverRandomChangesOfTheTree)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        TIndexHarness h;
        TVantMainModule* root = h.Index->MainModule();
        std::mt19937 random(seed);
        const auto pick = [&](const QList<TVantPageItem*>& AList) { return AList.at(int(random() % AList.size())); };
        QStringList seenIDs;
        QList<TVantPageItem*> detached; // out of the tree, still alive
        int shared = 0;

        for (int step = 0; step < 300; ++step) {
            QList<TVantPageItem*> items{root};
            CollectBelow(root, items);
            TVantPageItem* target = pick(items);
            const int op = int(random() % 9);
            if (op <= 1) { // a new page or module
                TVantPageItem* item = op == 0
                    ? static_cast<TVantPageItem*>(new TVantPage(QStringLiteral("P"), target, GetGUID()))
                    : new TVantModule(QStringLiteral("M"), target, GetGUID());
                if (auto* page = dynamic_cast<TVantPage*>(item))
                    page->CreateNew();
                target->Add(item, true);
                seenIDs.append(item->GetID());
            } else if (op == 2 && items.size() > 1) { // moved below an item outside its branch, as the tree does
                TVantPageItem* item = pick(items.mid(1));
                if (!IsBelowOrSelf(target, item)) {
                    if (item->GetParentModule() != target)
                        item->GetParentModule()->Remove(item, false);
                    target->Insert(int(random() % (target->Items().size() + 1)), item, false);
                }
            } else if (op == 3 && items.size() > 1) { // taken out, kept aside
                TVantPageItem* item = pick(items.mid(1));
                item->GetParentModule()->Remove(item, false);
                detached.append(item);
            } else if (op == 4 && !detached.isEmpty()) { // put back somewhere
                TVantPageItem* item = detached.takeAt(int(random() % detached.size()));
                target->Add(item, false);
            } else if (op == 5 && items.size() > 1) { // removed and freed
                TVantPageItem* item = pick(items.mid(1));
                item->GetParentModule()->Remove(item, true);
            } else if (op == 6 && target != root) { // cloned and added
                if (TVantPageItem* clone = target->Clone(true)) {
                    QList<TVantPageItem*> cloned{clone};
                    CollectBelow(clone, cloned);
                    for (TVantPageItem* item : std::as_const(cloned))
                        seenIDs.append(item->GetID());
                    pick(items)->Add(clone, true);
                }
            } else if (op == 7 && shared < 12) { // an id another item carries, attached as read
                const QString id =
                    seenIDs.isEmpty() ? QStringLiteral("SAME") : seenIDs.at(int(random() % seenIDs.size()));
                auto* page = new TVantPage(QStringLiteral("S"), target, id);
                target->AppendChild(page);
                ++shared;
            } else if (op == 8 && !detached.isEmpty()) { // a detached branch freed
                delete detached.takeAt(int(random() % detached.size()));
            }

            items = {root};
            CollectBelow(root, items);
            QStringList ids = seenIDs;
            for (TVantPageItem* item : std::as_const(items))
                ids.append(item->GetID());
            for (TVantPageItem* item : std::as_const(detached)) {
                ids.append(item->GetID());
                QList<TVantPageItem*> below;
                CollectBelow(item, below);
                for (TVantPageItem* b : std::as_const(below))
                    ids.append(b->GetID());
            }
            for (const QString& id : std::as_const(ids)) {
                TVantPageItem* expected = WalkFind(root, id);
                ASSERT_EQ(root->FindPageItemByID(id), expected) << "step " << step << " id " << id.toStdString();
                TVantPage* expectedPage = expected && expected->IsPage() ? static_cast<TVantPage*>(expected) : nullptr;
                ASSERT_EQ(h.Index->FindPageByID(id), expectedPage) << "step " << step;
                // Asked below some other item of the tree, and below a detached branch.
                TVantPageItem* from = pick(items);
                ASSERT_EQ(from->FindPageItemByID(id), WalkFind(from, id)) << "step " << step << " op " << op;
                if (!detached.isEmpty()) {
                    TVantPageItem* out = detached.at(int(random() % detached.size()));
                    ASSERT_EQ(out->FindPageItemByID(id), WalkFind(out, id)) << "step " << step;
                }
            }
        }
        qDeleteAll(detached);
    }
}
