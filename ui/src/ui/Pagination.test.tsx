import { describe, expect, it, vi } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { Pagination } from "./Pagination";

describe("Pagination", () => {
  it.each([
    [0, 50, 0],
    [0, 50, 50],
  ])("should render nothing for page %i, size %i, total %i", (page, pageSize, total) => {
    const { container } = render(<Pagination page={page} pageSize={pageSize} total={total} onChange={() => {}} />);
    expect(container.innerHTML).toBe("");
  });

  it("should show the last page's range and disable only the next button", () => {
    const onChange = vi.fn();
    const { container } = render(<Pagination page={2} pageSize={50} total={123} onChange={onChange} />);
    expect(container.querySelector(".pagination-info")?.textContent).toBe("101–123 sur 123");
    expect(container.querySelector(".pagination-page")?.textContent).toBe("3 / 3");
    const previous = screen.getByRole("button", { name: "Page précédente" }) as HTMLButtonElement;
    const next = screen.getByRole("button", { name: "Page suivante" }) as HTMLButtonElement;
    expect([previous.disabled, next.disabled]).toEqual([false, true]);
    fireEvent.click(previous);
    expect(onChange).toHaveBeenCalledWith(1);
  });

  it("should group large numbers as fr-FR does", () => {
    const { container } = render(<Pagination page={0} pageSize={20} total={12345} onChange={() => {}} />);
    expect(container.querySelector(".pagination-info")?.textContent).toBe("1–20 sur 12\u202f345");
  });
});
