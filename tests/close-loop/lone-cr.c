onetwo
three