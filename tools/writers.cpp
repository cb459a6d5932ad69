/*
 * Turns a report format into the writer that produces it: the context and output go unchanged to
 * one of four factories, and the caller owns the writer that comes back.
 */
#include "report_writer.h"

std::unique_ptr<ReportWriter> MakeTextWriter(const ReportContext& context, Output& out);
std::unique_ptr<ReportWriter> MakeCsvWriter(const ReportContext& context, Output& out);
std::unique_ptr<ReportWriter> MakeJsonWriter(const ReportContext& context, Output& out);
std::unique_ptr<ReportWriter> MakeHtmlWriter(const ReportContext& context, Output& out);

std::unique_ptr<ReportWriter> MakeWriter(Format format, const ReportContext& context, Output& out) {
  switch (format) {
    case Format::Text: return MakeTextWriter(context, out);
    case Format::Csv: return MakeCsvWriter(context, out);
    case Format::Json: return MakeJsonWriter(context, out);
    case Format::Html: return MakeHtmlWriter(context, out);
  }
  // Reached only by a value outside the four cases, such as one cast from an integer.
  return MakeTextWriter(context, out);
}
