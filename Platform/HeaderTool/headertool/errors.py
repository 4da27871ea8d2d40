"""The one error type of the tool: a markup mistake at a file and line."""


class MarkupError(Exception):
    """A mistake in a header's markup; printed as 'file:line: error: message' like a compiler."""

    def __init__(self, path, line, message):
        super().__init__(message)
        self.path = path
        self.line = line
        self.message = message

    def __str__(self):
        return f"{self.path}:{self.line}: error: {self.message}"
