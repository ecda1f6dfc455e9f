/*
 * Checks that destroying a data set leaves no pointer to it behind, whichever side goes first. The
 * link between a source and its dependents is kept by the two data sets themselves and works
 * without a tracker. The other references are cleared by way of a CDataSetTracker, to which the
 * data sets are attached and which also tells its subscribers what was destroyed. The tests
 * therefore vary the order in which data sets, trackers and subscriptions end.
 */
#include "data/DataSet.h"

#include "data/DataSeries.h"
#include "data/DataSetTracker.h"
#include "data/SavedGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<const CDataSet*> Dependents(const CDataSet& set) {
    // Copied into a vector so that the whole list, with its order, can be compared at once.
    return {set.GetDependents().begin(), set.GetDependents().end()};
}

TEST(DerivedDataLinks, DestroyingADependentTakesItOutOfItsSourcesList) {
    CDataSeries source;
    auto first = std::make_unique<CDataSeries>();
    CDataSeries second;
    ASSERT_TRUE(source.AddDependent(*first));
    ASSERT_TRUE(source.AddDependent(second));
    first.reset();
    EXPECT_EQ(Dependents(source), (std::vector<const CDataSet*>{&second}));
    EXPECT_EQ(source.GetDependentCount(), 1);
}

TEST(DerivedDataLinks, DestroyingASourceLeavesItsDependentsUnlinked) {
    auto source = std::make_unique<CDataSeries>();
    CDataSeries derived;
    ASSERT_TRUE(source->AddDependent(derived));
    EXPECT_EQ(derived.GetSource(), source.get());
    EXPECT_EQ(derived.IsDerived(), 1);
    source.reset();
    EXPECT_EQ(derived.GetSource(), nullptr);
    EXPECT_EQ(derived.IsDerived(), 0);
}

TEST(DerivedDataLinks, ASourceHoldsEightLiveDependentsAndReusesTheSlotOfOneThatWent) {
    CDataSeries source;
    std::vector<std::unique_ptr<CDataSeries>> dependents;
    for (int i = 0; i < CDataSet::kMaxDependents; ++i) {
        dependents.push_back(std::make_unique<CDataSeries>());
        ASSERT_TRUE(source.AddDependent(*dependents.back()));
    }
    CDataSeries ninth;
    // A refused link must leave the candidate untouched, so that it does not name a source that
    // does not list it.
    EXPECT_FALSE(source.AddDependent(ninth));
    EXPECT_EQ(ninth.GetSource(), nullptr);
    EXPECT_EQ(ninth.IsDerived(), 0);
    EXPECT_EQ(source.GetDependentCount(), CDataSet::kMaxDependents);

    dependents[3].reset();
    EXPECT_TRUE(source.AddDependent(ninth));
    // The list closes up when entry 3 goes, so the newcomer stands at the end and not in the gap.
    EXPECT_EQ(source.GetDependents().back(), &ninth);
}

TEST(DerivedDataLinks, LinkingTwiceKeepsOneEntryAndANewSourceTakesOverTheLink) {
    CDataSeries oldSource;
    CDataSeries newSource;
    auto derived = std::make_unique<CDataSeries>();
    ASSERT_TRUE(oldSource.AddDependent(*derived));
    // Linking again reports success but adds nothing; a second entry would be left behind when the
    // dependent goes.
    ASSERT_TRUE(oldSource.AddDependent(*derived));
    EXPECT_EQ(oldSource.GetDependentCount(), 1);

    // A data set has one source at a time, so the new link has to remove the entry in the old
    // source's list.
    ASSERT_TRUE(newSource.AddDependent(*derived));
    EXPECT_EQ(derived->GetSource(), &newSource);
    EXPECT_EQ(oldSource.GetDependentCount(), 0);
    derived.reset(); // reaches both sources' lists under the sanitizers if one kept it
    EXPECT_EQ(newSource.GetDependentCount(), 0);
    // A data set cannot be its own source.
    EXPECT_FALSE(newSource.AddDependent(newSource));
}

// A tracked folder with a source series and the data sets that refer to it in every way a data set
// can.
class TrackedReferences : public testing::Test {
protected:
    TrackedReferences() : m_tracker(CDataSetTracker::Create()) {
        m_folder = Track(std::make_unique<CDataSet>());
        m_source = Track(std::make_unique<CDataSeries>());
        m_user = Track(std::make_unique<CDataSeries>());
        m_graph = Track(std::make_unique<CSavedGraph>());
        // Sets just the pointer to the parent. The fixture keeps the ownership, so either series
        // can outlive the folder.
        m_source->SetParent(m_folder.get());
        m_user->SetParent(m_folder.get());
        m_subscription = m_tracker->Subscribe([this](const CDataSet& gone) { m_told.push_back(&gone); });
    }

    template <class T>
    std::unique_ptr<T> Track(std::unique_ptr<T> set) {
        set->AttachTracker(m_tracker);
        return set;
    }

    std::shared_ptr<CDataSetTracker> m_tracker;
    std::unique_ptr<CDataSet> m_folder;
    std::unique_ptr<CDataSeries> m_source;
    std::unique_ptr<CDataSeries> m_user;
    std::unique_ptr<CSavedGraph> m_graph;
    std::vector<const CDataSet*> m_told;
    // Declared last and so destroyed first, before m_told, which its callback writes to, and
    // before the data sets whose destruction it reports.
    CDataSetTracker::Subscription m_subscription;
};

TEST_F(TrackedReferences, EveryPointerToADestroyedDataSetIsCleared) {
    m_user->SetSmoothSource(m_source.get());
    m_user->m_onlineFunction.g1 = m_source.get();
    m_user->m_onlineFunction.pairedX = m_source.get();
    m_user->m_onlineFunction.g2 = m_source.get();
    m_graph->m_plotLines[2].m_pDataSet = m_source.get();
    m_graph->m_xLine.m_pDataSet = m_source.get();
    // Three plots, so that the line at index 2 set above is among those in use.
    m_graph->m_plotCount = 3;
    ASSERT_TRUE(m_graph->UsesDataSet(m_source.get()));

    // Kept for comparing addresses; it must not be dereferenced after the reset.
    const CDataSet* gone = m_source.get();
    m_source.reset();

    EXPECT_EQ(m_user->GetSmoothSource(), nullptr);
    EXPECT_EQ(m_user->m_onlineFunction.g1, nullptr);
    EXPECT_EQ(m_user->m_onlineFunction.pairedX, nullptr);
    EXPECT_EQ(m_user->m_onlineFunction.g2, nullptr);
    EXPECT_EQ(m_graph->m_plotLines[2].m_pDataSet, nullptr);
    EXPECT_EQ(m_graph->m_xLine.m_pDataSet, nullptr);
    EXPECT_EQ(m_told, (std::vector<const CDataSet*>{gone}));
}

TEST_F(TrackedReferences, ASeriesKeptAliveOutsideItsFolderLosesItsParentWhenTheFolderGoes) {
    m_folder.reset();
    EXPECT_EQ(m_user->GetParent(), nullptr);
    EXPECT_EQ(m_source->GetParent(), nullptr);
}

TEST_F(TrackedReferences, OnlyDataSetsTrackedHereAreReported) {
    auto untracked = std::make_unique<CDataSeries>();
    untracked.reset();
    // The folder, the two series and the graph of the fixture; the untracked series never counted.
    EXPECT_EQ(m_tracker->GetTrackedCount(), 4u);
    const std::shared_ptr<CDataSetTracker> other = CDataSetTracker::Create();
    // Attaching to another tracker leaves the first, so the count drops from 4 to 3 and the end of
    // m_user is not reported here.
    m_user->AttachTracker(other);
    EXPECT_EQ(m_tracker->GetTrackedCount(), 3u);
    const CDataSet* source = m_source.get();
    m_user.reset();
    EXPECT_TRUE(m_told.empty());
    m_source.reset(); // the first tracker must no longer hold the moved series (sanitizers)
    EXPECT_EQ(m_told, (std::vector<const CDataSet*>{source}));
}

TEST_F(TrackedReferences, ASubscriberMayUnsubscribeAndDestroyDataSetsFromItsCallback) {
    // Declared ahead of the call so that the callback can capture it and end its own subscription.
    CDataSetTracker::Subscription once;
    once = m_tracker->Subscribe([&](const CDataSet&) {
        // Ended before the nested destruction, which therefore does not come back into this
        // callback.
        once.Reset();
        m_user.reset(); // a nested destruction reaches every subscriber still subscribed
    });
    m_source.reset();
    // The fixture's subscriber hears of both m_source and m_user, although the second goes while
    // the first is still being reported.
    ASSERT_EQ(m_told.size(), 2u);
    EXPECT_EQ(m_user, nullptr);
    m_graph.reset(); // `once` is gone; the fixture's subscriber still hears it
    EXPECT_EQ(m_told.size(), 3u);
}

TEST_F(TrackedReferences, AnEndedSubscriptionHearsNothing) {
    m_subscription.Reset();
    m_source.reset();
    EXPECT_TRUE(m_told.empty());
}

TEST(DataSetTracker, OutlivesItsOwnerWhileDataSetsAreAttachedAndSubscriptionsOutliveIt) {
    std::vector<const CDataSet*> told;
    auto series = std::make_unique<CDataSeries>();
    CDataSetTracker::Subscription subscription;
    {
        std::shared_ptr<CDataSetTracker> tracker = CDataSetTracker::Create();
        series->AttachTracker(tracker);
        subscription = tracker->Subscribe([&told](const CDataSet& gone) { told.push_back(&gone); });
    }
    const CDataSet* gone = series.get();
    series.reset(); // the last holder of the tracker
    EXPECT_EQ(told, (std::vector<const CDataSet*>{gone}));
    // The tracker is gone by now, so ending the subscription must not reach into it.
    subscription.Reset();
}

} // namespace
