/*
 * Checks who owns the nodes of a data tree and in which order they are destroyed. The children
 * write their names into a log shared with the fixture, so a test can tell a removed node, which
 * lives on with the caller, from a deleted one.
 */
#include "data/DataNode.h"

#include "data/DataSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A data series that writes its name into a log when it is destroyed.
class LoggedSeries : public CDataSeries {
public:
    LoggedSeries(std::string name, std::vector<std::string>& log) : m_log(log) { m_name = std::move(name); }
    // m_name belongs to the base class and is still intact while this body runs.
    ~LoggedSeries() override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
};

class DataNodeTree : public testing::Test {
protected:
    // A folder under the root with children "a", "b" and "c".
    void SetUp() override {
        auto folder = std::make_unique<CDataSet>();
        // Taken before the move below; the root owns the folder afterwards.
        m_folder = folder.get();
        for (const char* name : {"a", "b", "c"}) {
            folder->AddChild(std::make_unique<LoggedSeries>(name, m_destroyed));
        }
        m_root.AddChild(std::move(folder));
    }

    // Declared before m_root and so destroyed after it, because the children write here while the
    // tree goes down.
    std::vector<std::string> m_destroyed;
    CDataNode m_root;
    CDataSet* m_folder = nullptr;
};

TEST_F(DataNodeTree, KeepsChildrenInOrderAndAnswersNullOutsideTheList) {
    ASSERT_EQ(m_folder->GetChildCount(), 3);
    EXPECT_EQ(m_folder->GetChild(0)->m_name, "a");
    EXPECT_EQ(m_folder->GetChild(2)->m_name, "c");
    EXPECT_EQ(m_folder->GetChild(2)->GetParent(), m_folder);
    EXPECT_EQ(m_folder->GetChild(3), nullptr);
    EXPECT_EQ(m_folder->GetChild(-1), nullptr);
    EXPECT_EQ(m_root.GetChild(0), m_folder);
    EXPECT_EQ(m_root.GetType(), kNodeRoot);
}

TEST_F(DataNodeTree, RemovingAChildHandsItBackWithItsParentPointer) {
    CDataNode* b = m_folder->GetChild(1);
    std::unique_ptr<CDataNode> removed = m_folder->RemoveChild(b);
    ASSERT_EQ(removed.get(), b);
    EXPECT_EQ(removed->GetParent(), m_folder);
    EXPECT_EQ(m_folder->GetChildCount(), 2);
    EXPECT_EQ(m_folder->GetChild(1)->m_name, "c");
    EXPECT_TRUE(m_destroyed.empty());
    // removed still owns b, so the pointer is valid to pass in.
    EXPECT_EQ(m_folder->RemoveChild(b), nullptr); // no longer a child
}

TEST_F(DataNodeTree, DeleteChildrenDestroysAllButTheExceptedChildLastFirst) {
    struct Case {
        int except; // index of the excepted child, -1 for none
        std::vector<std::string> destroyed;
    };
    for (const Case& c : {Case{-1, {"c", "b", "a"}}, Case{1, {"c", "a"}}}) {
        // Adds a fresh folder to the same root and points m_folder at it; the emptied one stays
        // behind.
        SetUp();
        CDataSet& folder = *m_folder;
        m_destroyed.clear();
        const CDataNode* except = c.except < 0 ? nullptr : folder.GetChild(c.except);
        std::unique_ptr<CDataNode> kept = folder.DeleteChildren(except);
        EXPECT_EQ(m_destroyed, c.destroyed);
        EXPECT_EQ(folder.GetChildCount(), 0);
        // The excepted child leaves the folder too and passes to the caller. Without an exception
        // both sides are null.
        EXPECT_EQ(kept.get(), except);
    }
}

TEST_F(DataNodeTree, DestroyingANodeDestroysItsChildrenThroughTheirOwnDestructors) {
    std::unique_ptr<CDataNode> folder = m_root.RemoveChild(m_folder);
    folder.reset();
    EXPECT_EQ(m_destroyed, (std::vector<std::string>{"c", "b", "a"}));
}

} // namespace
