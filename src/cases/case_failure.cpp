/*
 * Sorts a formula's failure by its type: a DataError keeps its message and takes the caller's
 * cause, and any other failure is reported as no finite result.
 */
#include "cases/case_failure.hpp"

namespace cases {

void raiseFormulaFailure(Option column, const optics::Failure& failure, FailureCause dataCause) {
  if (dynamic_cast<const optics::DataError*>(&failure) != nullptr)
    throw CaseFailure(optionName(column), failure.what(), dataCause);
  throw CaseFailure(optionName(column), std::string("no finite result: ") + failure.what(),
                    FailureCause::Result);
}

}  // namespace cases
