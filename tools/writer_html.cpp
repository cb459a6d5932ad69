#include "report_writer.h"

std::unique_ptr<ReportWriter> MakeHtmlWriter(const ReportContext& context, Output& out) {
  std::unique_ptr<ReportWriter> MakeTextWriter(const ReportContext&, Output&);
  return MakeTextWriter(context, out);
}
