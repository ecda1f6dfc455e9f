/*
 * Takes the rate from the run's own fields, always for an external logger.
 */
#include "support/FakeTableHost.h"

#include "data/DataSet.h"

RateDescriptor FakeTableHost::GetRunRate(const CDataSet& run) const {
    return GetRateDescriptor(run.m_rateCode, run.m_inputCount, LoggerKind::External);
}
