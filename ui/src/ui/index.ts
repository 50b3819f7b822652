// The UI kit: every screen builds from these components.
export { Alert } from "./Alert";
export { Avatar, Badge, PrescriptionStatusBadge } from "./Badge";
export { Button } from "./Button";
export { DateField } from "./DateField";
export { EmptyState } from "./EmptyState";
export { Field } from "./Field";
export { IconButton } from "./IconButton";
export { Input, Select, Textarea } from "./Input";
export { LoadFailedAlert } from "./LoadFailedAlert";
export { Modal } from "./Modal";
export { PageHeader } from "./PageHeader";
export { Pagination } from "./Pagination";
export { SearchField } from "./SearchField";
export { Spinner } from "./Spinner";
