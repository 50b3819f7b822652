// Stands in for a page whose screen is not part of the application yet.
import { PageHeader } from "../ui/PageHeader";

export function PagePlaceholder({ title }: { title: string }) {
  return <PageHeader title={title} />;
}
